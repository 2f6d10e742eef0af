#pragma once
// Owns one visual-style handle and closes it when it goes.
#include "ThemeAPI.h"
#include "UniqueObject.h"

namespace albrix {

struct CloseTheme {
  void operator()(HTHEME theme) const { ThemeAPI::CloseThemeData(theme); }
};

using ThemeHandle = UniqueObject<HTHEME, CloseTheme>;

}  // namespace albrix

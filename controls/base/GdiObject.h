#pragma once
// Owns one GDI object (brush, pen, bitmap, font, region) and deletes it when it goes.
#include <windows.h>

#include "UniqueObject.h"

namespace albrix {

struct DeleteGdiObject {
  void operator()(HGDIOBJ object) const { DeleteObject(object); }
};

template <typename T>
using GdiObject = UniqueObject<T, DeleteGdiObject>;

}  // namespace albrix

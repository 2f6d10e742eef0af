#pragma once
// Checking OLE colours (system colour indexes with the high bit, or RGB) and mixing two
// colours; TranslateColor turns them into RGB.
#include <windows.h>
#include <ocidl.h>
#include <olectl.h>

namespace albrix {

// False for a value that is neither an RGB colour nor a known system colour.
inline bool ValidOleColor(OLE_COLOR color) {
  COLORREF rgb;
  return SUCCEEDED(OleTranslateColor(color, nullptr, &rgb));
}

// `a` with `percent` of `b` mixed in.
inline COLORREF Mix(COLORREF a, COLORREF b, int percent) {
  auto channel = [&](int x, int y) { return BYTE((x * (100 - percent) + y * percent) / 100); };
  return RGB(channel(GetRValue(a), GetRValue(b)), channel(GetGValue(a), GetGValue(b)),
             channel(GetBValue(a), GetBValue(b)));
}

}  // namespace albrix

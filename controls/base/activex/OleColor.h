#pragma once
// Colours of the framework's own controls: OLE colours (system colour indexes with the
// high bit) to RGB, and mixing two colours.
#include <windows.h>
#include <ocidl.h>
#include <olectl.h>

namespace albrix {

// False for a value that is neither an RGB colour nor a known system colour.
inline bool ValidOleColor(OLE_COLOR color) {
  COLORREF rgb;
  return SUCCEEDED(OleTranslateColor(color, nullptr, &rgb));
}

inline COLORREF ToColorRef(OLE_COLOR color) {
  COLORREF rgb = 0;
  OleTranslateColor(color, nullptr, &rgb);
  return rgb;
}

// `a` with `percent` of `b` mixed in.
inline COLORREF Mix(COLORREF a, COLORREF b, int percent) {
  auto channel = [&](int x, int y) { return BYTE((x * (100 - percent) + y * percent) / 100); };
  return RGB(channel(GetRValue(a), GetRValue(b)), channel(GetGValue(a), GetGValue(b)),
             channel(GetBValue(a), GetBValue(b)));
}

}  // namespace albrix

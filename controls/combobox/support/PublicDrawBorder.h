#pragma once
// The combo box's frame in its five border styles. Colours are plain red-green-blue values.
#include <windows.h>

#include "ShadeColor.h"

namespace albrix {

// The border styles (vmCMBBorderStyleConst).
enum BorderStyle : long { kBorderNone = 0, kBorderFlat = 1, kBorderOffice = 2, kBorderOfficeXP = 3, kBorder3D = 4 };

// Frame and background of the rectangle by style; an unknown style draws nothing.
void DrawBorder(HDC dc, const RECT& rect, long style, COLORREF border, COLORREF back, bool hotOrFocused);
// A 1-pixel frame in border, filled with back.
void DrawFlatBorder(HDC dc, const RECT& rect, COLORREF back, COLORREF border);
// Two shaded rings (a sunken frame) on a rectangle whose left and top are 0, filled with back.
void Draw3DBorder(HDC dc, const RECT& rect, COLORREF back, COLORREF border);

}  // namespace albrix

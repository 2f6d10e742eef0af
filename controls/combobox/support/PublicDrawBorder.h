#pragma once
// The combo box's frame in its five border styles, and the colour-shading rule it and the
// tooltip draw their shaded rings with. Colours are plain red-green-blue values.
#include <windows.h>

namespace albrix {

// The border styles (vmCMBBorderStyleConst).
enum BorderStyle : long { kBorderNone = 0, kBorderFlat = 1, kBorderOffice = 2, kBorderOfficeXP = 3, kBorder3D = 4 };

// Frame and background of the rectangle by style; an unknown style draws nothing.
void DrawBorder(HDC dc, const RECT& rect, long style, COLORREF border, COLORREF back, bool hotOrFocused);
// A 1-pixel frame in border, filled with back.
void DrawFlatBorder(HDC dc, const RECT& rect, COLORREF back, COLORREF border);
// Two shaded rings (a sunken frame) on a rectangle whose left and top are 0, filled with back.
void Draw3DBorder(HDC dc, const RECT& rect, COLORREF back, COLORREF border);

// Each channel moved toward white (factor > 0) by factor of its distance to 255, or scaled
// toward black (factor < 0) to |factor| of itself. The factor is clamped to -1 ... 1; the
// products are taken in double from the single-precision factor and rounded half to even.
COLORREF ShadeColor(COLORREF colour, float factor);

}  // namespace albrix

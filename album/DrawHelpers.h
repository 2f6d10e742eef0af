#pragma once
// Filled rectangles for the catalogue window's panels and detail view and the list grid's
// rows: each call makes its own brush and pen and deletes them before it returns.
#include <windows.h>

namespace albrix {

// Fills `rect` with a solid brush of `colour`.
void FillRectColor(HDC dc, const RECT& rect, COLORREF colour);

// Draws `rect` outlined with a 1-pixel pen of `penColour` and filled with `brushColour`,
// then puts the device context's own pen and brush back.
void DrawRectangle(HDC dc, COLORREF penColour, COLORREF brushColour, const RECT& rect);

}  // namespace albrix

#pragma once
// Drawing help of the hyperlink label: a bitmap copied with one colour left transparent.
#include <windows.h>

namespace albrix {

// Copies the top-left width x height of `bitmap` to (x, y) of `dc`, leaving out the pixels
// of `maskColour`.
void DrawTransparentBitmap(HDC dc, int x, int y, int width, int height, HBITMAP bitmap, COLORREF maskColour);

}  // namespace albrix

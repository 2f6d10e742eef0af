#pragma once
// The masked copy every skinned control draws its cells with: one cell of a source context
// copied to the target with the pixels of the mask colour left out. Works through two
// monochrome and two colour bitmaps of the cell's size, all freed before it returns.
#include <windows.h>

namespace albrix {

void DrawTransparent(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                     COLORREF maskColour);

}  // namespace albrix

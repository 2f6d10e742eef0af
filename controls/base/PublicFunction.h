#pragma once
// Colour and skin-cell helpers shared by the skinned controls.
#include <windows.h>
#include <ocidl.h>

namespace albrix {

// The plain red-green-blue value of a colour that may be a system-colour index (high bit
// set); black for a colour that cannot be translated.
COLORREF TranslateColor(OLE_COLOR colour);

// Fills the rectangle with the (translated) colour.
void FillSolid(HDC dc, const RECT& rect, OLE_COLOR colour);

// Whether a picture handle is an icon: asking for its bitmap description fails.
bool IsIconHandle(HANDLE handle);

// The size of one cell when the bitmap is cut into columns x rows equal cells (remainders
// dropped); 0 x 0 for an invalid bitmap or a grid without cells.
SIZE GetCellSize(HBITMAP bitmap, int columns, int rows);

}  // namespace albrix

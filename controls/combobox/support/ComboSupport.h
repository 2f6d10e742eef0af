#pragma once
// Drawing routines of the combo box: a filled rectangle in colours that may be system
// colours, and the highlighted row of the drop-down list (in their own namespace: the list
// box has a DrawRectangle of plain colours). The masked copy from a context is
// DrawTransparent of the control base.
#include <windows.h>
#include <ocidl.h>

#include "DrawTransparent.h"

namespace albrix::ComboSupport {

using albrix::DrawTransparent;

// A rectangle framed with a 1-pixel pen and filled; both colours translated first.
void DrawRectangle(HDC dc, OLE_COLOR pen, OLE_COLOR brush, const RECT& rect);
// The row (L, T, R, B - 1) filled with fill, then a frame of dots on (L - 1, T, R + 1, B).
void DrawSelectBar(HDC dc, const RECT& rect, OLE_COLOR fill, COLORREF frame);

}  // namespace albrix::ComboSupport

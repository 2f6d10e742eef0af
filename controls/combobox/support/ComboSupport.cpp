/*
 * Combo-box forms of shared drawing routines: DrawRectangle translates its OLE colours first, and
 * DrawSelectBar fills the row less its last line, then frames it with dots one pixel wider.
 */
#include "ComboSupport.h"

#include "ListBoxSupport.h"
#include "PublicFunction.h"

namespace albrix::ComboSupport {

void DrawRectangle(HDC dc, OLE_COLOR pen, OLE_COLOR brush, const RECT& rect) {
  albrix::DrawRectangle(dc, TranslateColor(pen), TranslateColor(brush), rect);
}

void DrawSelectBar(HDC dc, const RECT& rect, OLE_COLOR fill, COLORREF frame) {
  FillSolid(dc, RECT{rect.left, rect.top, rect.right, rect.bottom - 1}, fill);
  DrawDotRect(dc, RECT{rect.left - 1, rect.top, rect.right + 1, rect.bottom}, frame);
}

}  // namespace albrix::ComboSupport

/*
 * Paints rectangles with brushes and pens held by GdiObject, which deletes them when each function
 * returns.
 */
#include "DrawHelpers.h"

#include "GdiObject.h"

namespace albrix {

void FillRectColor(HDC dc, const RECT& rect, COLORREF colour) {
  GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
  FillRect(dc, &rect, brush.get());
}

void DrawRectangle(HDC dc, COLORREF penColour, COLORREF brushColour, const RECT& rect) {
  GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, penColour));
  GdiObject<HBRUSH> brush(CreateSolidBrush(brushColour));
  // The selections are destroyed before the objects, in reverse order, so pen and brush are
  // deselected before deletion.
  Selection penSelected(dc, pen.get());
  Selection brushSelected(dc, brush.get());
  Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
}

}  // namespace albrix

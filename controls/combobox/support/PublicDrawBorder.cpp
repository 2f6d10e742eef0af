/*
 * Draws the combo box's frame by style: a plain fill, a flat one-pixel frame or a sunken two-ring
 * frame, the two Office styles showing their frame only while hot or focused and otherwise just
 * filling.
 */
#include "PublicDrawBorder.h"

#include "GdiObject.h"
#include "ListBoxSupport.h"
#include "PenSequence.h"
#include "PublicFunction.h"

namespace albrix {

void DrawFlatBorder(HDC dc, const RECT& rect, COLORREF back, COLORREF border) { DrawRectangle(dc, border, back, rect); }

// Fills first, then draws two rings in shades of border; the lines run to x = 0 and y = 0, so the
// rectangle is expected to start at the origin.
void Draw3DBorder(HDC dc, const RECT& rect, COLORREF back, COLORREF border) {
  FillSolid(dc, rect, back);
  const long r = rect.right, b = rect.bottom, top = rect.top;
  PenSequence pens(dc);
  // Each ring starts at the top-right corner so one shade covers top and left and a second covers
  // bottom and right.
  pens.MoveTo(r - 1, top);
  pens.Use(ShadeColor(border, -0.5f));
  pens.LineTo(0, 0);
  pens.LineTo(0, b - 1);
  pens.Use(ShadeColor(border, 0.9f));
  pens.LineTo(r - 1, b - 1);
  pens.LineTo(r - 1, 0);
  pens.MoveTo(r - 2, top + 1);
  pens.Use(ShadeColor(border, -0.85f));
  pens.LineTo(1, 1);
  pens.LineTo(1, b - 2);
  pens.Use(ShadeColor(border, -0.75f));
  pens.LineTo(r - 2, b - 2);
  pens.LineTo(r - 2, 1);
}

void DrawBorder(HDC dc, const RECT& rect, long style, COLORREF border, COLORREF back, bool hotOrFocused) {
  switch (style) {
    case kBorderNone:
      FillSolid(dc, rect, back);
      break;
    case kBorderFlat:
      DrawFlatBorder(dc, rect, back, border);
      break;
    case kBorderOffice:
      if (hotOrFocused)
        Draw3DBorder(dc, rect, back, border);
      else
        FillSolid(dc, rect, back);
      break;
    case kBorderOfficeXP:
      if (hotOrFocused)
        DrawFlatBorder(dc, rect, back, border);
      else
        FillSolid(dc, rect, back);
      break;
    case kBorder3D:
      Draw3DBorder(dc, rect, back, border);
      break;
    default:
      break;
  }
}

}  // namespace albrix

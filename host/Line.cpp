/*
 * A windowless line part. Creating, destroying or changing it invalidates its container's whole
 * window, so it is drawn there again through Paint.
 */
#include "Line.h"

#include "FontSpec.h"
#include "GdiObject.h"

namespace albrix {

Line::Line(PartHost& host, const DesignPart& design, Part* container)
    : Part(host, design, container),
      X1(LongOf(design.values, L"X1", 0)),
      Y1(LongOf(design.values, L"Y1", 0)),
      X2(LongOf(design.values, L"X2", 0)),
      Y2(LongOf(design.values, L"Y2", 0)),
      BorderColor(ColourOf(design.values, L"BorderColor", static_cast<long>(0x80000008))),
      BorderWidth(LongOf(design.values, L"BorderWidth", 1)) {}

void Line::Invalidate() const {
  // With no parent window yet, there is nothing to repaint.
  if (HWND parent = ParentWindow()) InvalidateRect(parent, nullptr, FALSE);
}

void Line::Paint(HDC dc) const {
  if (!Visible()) return;
  // The pen is BorderWidth pixels wide in BorderColor, and Selection keeps it in the DC until
  // Paint ends.
  GdiObject<HPEN> pen(CreatePen(PS_SOLID, BorderWidth, BorderColor));
  Selection selected(dc, pen.get());
  MoveToEx(dc, X1, Y1, nullptr);
  LineTo(dc, X2, Y2);
  SetPixel(dc, X2, Y2, BorderColor);  // a line includes its end point
}

}  // namespace albrix

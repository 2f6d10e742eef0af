#include "PublicDrawBorder.h"

#include <algorithm>
#include <cmath>

#include "GdiObject.h"
#include "ListBoxSupport.h"
#include "PublicFunction.h"

namespace albrix {
namespace {

long ShadeChannel(long channel, double factor) {
  const double a = std::fabs(factor);
  const double shaded = factor >= 0 ? channel + a * (255 - channel) : channel * a;
  return std::clamp(static_cast<long>(std::nearbyint(shaded)), 0L, 255L);
}

// Draws lines with one pen after another, each deleted when the next replaces it, and puts
// the context's own pen back at the end.
class PenSequence {
 public:
  explicit PenSequence(HDC dc) : dc_(dc) {}
  PenSequence(const PenSequence&) = delete;
  PenSequence& operator=(const PenSequence&) = delete;
  ~PenSequence() {
    if (original_) SelectObject(dc_, original_);
  }
  void Use(COLORREF colour) {
    GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, colour));
    const HGDIOBJ previous = SelectObject(dc_, pen.get());
    if (!original_) original_ = previous;
    pen_ = std::move(pen);
  }
  void LineTo(long x, long y) const { ::LineTo(dc_, x, y); }
  void MoveTo(long x, long y) const { MoveToEx(dc_, x, y, nullptr); }

 private:
  HDC dc_;
  HGDIOBJ original_ = nullptr;
  GdiObject<HPEN> pen_;
};

}  // namespace

COLORREF ShadeColor(COLORREF colour, float factor) {
  // Single precision as stored, the products in double: 0.9f is just below 0.9.
  const double f = std::clamp(static_cast<double>(factor), -1.0, 1.0);
  return RGB(ShadeChannel(GetRValue(colour), f), ShadeChannel(GetGValue(colour), f), ShadeChannel(GetBValue(colour), f));
}

void DrawFlatBorder(HDC dc, const RECT& rect, COLORREF back, COLORREF border) { DrawRectangle(dc, border, back, rect); }

void Draw3DBorder(HDC dc, const RECT& rect, COLORREF back, COLORREF border) {
  FillSolid(dc, rect, back);
  const long r = rect.right, b = rect.bottom, top = rect.top;
  PenSequence pens(dc);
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

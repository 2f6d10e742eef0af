#pragma once
// A line from (X1, Y1) to (X2, Y2) in its container's pixels, drawn by the container.
#include "Part.h"

namespace albrix {

class Line : public Part {
 public:
  Line(PartHost& host, const DesignPart& design, Part* container);
  void Create() override { Invalidate(); }
  void Destroy() override { Invalidate(); }
  HWND Window() const override { return nullptr; }

  long X1, Y1, X2, Y2;
  COLORREF BorderColor;
  int BorderWidth;
  // Draws again after the coordinates changed.
  void Invalidate() const;
  void Paint(HDC dc) const;
};

}  // namespace albrix

#pragma once
// The horizontal windowless scroll bar: first arrow at the left, second at the right.
#include "ScrollBarEngine.h"

namespace albrix {

class HSBar : public ScrollBarEngine {
 public:
  HSBar() : ScrollBarEngine(Axis::Horizontal) {}

  // Kept for the owner; the bar itself does not use it.
  bool Theme() const { return theme_; }
  void SetTheme(bool theme) { theme_ = theme; }

  // The height of the bar rectangle in pixels.
  long GetHeight() const { return BarRect().bottom - BarRect().top; }

 private:
  bool theme_ = false;
};

}  // namespace albrix

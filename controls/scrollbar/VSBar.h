#pragma once
// The vertical windowless scroll bar: first arrow at the top, second at the bottom.
#include "ScrollBarEngine.h"

namespace albrix {

class VSBar : public ScrollBarEngine {
 public:
  VSBar() : ScrollBarEngine(Axis::Vertical) {}

  // The thickness of the bar (its width) in pixels.
  long GetWidth() const { return Thickness(); }
};

}  // namespace albrix

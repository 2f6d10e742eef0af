#pragma once
// The horizontal scroll-bar control: the scroll-bar shell around a HSBar engine.
// The generated interface first: the shell uses its types.
#include "VelmoHSBar.h"

#include "HSBar.h"
#include "ScrollBarControl.h"

namespace albrix {

class vmHSBar final : public ScrollBarControl<_vmHSBar, HSBar> {
 public:
  vmHSBar();
};

}  // namespace albrix

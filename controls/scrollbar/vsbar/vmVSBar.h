#pragma once
// The vertical scroll-bar control: the scroll-bar shell around a VSBar engine.
// The generated interface first: the shell uses its types.
#include "VelmoVSBar.h"

#include "VSBar.h"
#include "ScrollBarControl.h"

namespace albrix {

class vmVSBar final : public ScrollBarControl<_vmVSBar, VSBar> {
 public:
  vmVSBar();
};

}  // namespace albrix

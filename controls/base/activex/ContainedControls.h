#pragma once
// The parts a container control holds: the host places them as child windows of the
// control's window. Their extenders come from the control's container (IOleContainer):
// ActiveX controls through their sites, the host's own parts (labels, picture boxes) as
// objects of their own that are their extender.
#include <ocidl.h>

#include <vector>

#include "ComRef.h"

namespace albrix {

// The extenders of the parts whose windows are children of `window`, in the host's order.
std::vector<ComRef<IDispatch>> ContainedExtenders(IOleClientSite* site, HWND window);

// Puts Enabled by name on each part `window` holds; a part without it is skipped, and a
// part's error stays with the part.
void PassEnabledToContainedControls(IOleClientSite* site, HWND window, bool enabled);

}  // namespace albrix

#pragma once
// The base of a control that subclasses its window at run time. The framework attaches the
// subclass once the window and the control's properties are there (and the host's UserMode
// is True), stops it when the control goes, and lets it leave with the window.
//
// Every message of the window then passes two handlers, in this order:
// - SubclassHandler, the control's subclass handler: what the running control's surface shows
//   and how it answers the pointer (painting and what repaints it: focus, enabling, theme and
//   colour changes; hover, presses and the wheel). It passes what it leaves on with
//   CallPrevious.
// - WindowProc, the window's own procedure's handling: the window's life (creation and end),
//   keys, the dialog code, the cursor, the font answer and the surface's input events; what it
//   leaves goes to the framework's handling (the base's WindowProc).
#include "DispatchControl.h"
#include "SubclassTarget.h"

namespace albrix {

template <class Dual>
class SubclassedControl : public DispatchControl<Dual>, protected SubclassTarget {
 public:
  using DispatchControl<Dual>::DispatchControl;

 protected:
  ~SubclassedControl() override = default;

 private:
  SubclassTarget* RunTimeSubclass() final { return this; }
  void RetainTarget() noexcept final { this->AddRef(); }
  void ReleaseTarget() noexcept final { this->Release(); }
};

}  // namespace albrix

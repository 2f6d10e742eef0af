#include "SubclassTarget.h"

#include "SubclassProc.h"

namespace albrix {

SubclassTarget::Ref::Ref(SubclassTarget* target) noexcept : target_(target) {
  if (target_) target_->RetainTarget();
}

SubclassTarget::Ref::~Ref() {
  if (target_) target_->ReleaseTarget();
}

SubclassTarget::~SubclassTarget() { Unsubclass(); }

bool SubclassTarget::Subclass(HWND window) {
  Unsubclass();
  const LONG_PTR subclassProc = reinterpret_cast<LONG_PTR>(&SubclassProc);
  // A second target on one window would hand every message back to itself.
  if (!IsWindow(window) || GetWindowLongPtrA(window, GWLP_WNDPROC) == subclassProc) return false;
  // The object first: the first message through SubclassProc must find it.
  SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  const LONG_PTR previous = SetWindowLongPtrA(window, GWLP_WNDPROC, subclassProc);
  if (previous == 0) {
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    return false;
  }
  window_ = window;
  previous_ = reinterpret_cast<WNDPROC>(previous);
  return true;
}

void SubclassTarget::Unsubclass() {
  if (!previous_) return;
  SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
  if (GetWindowLongPtrA(window_, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(this))
    SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
  window_ = nullptr;
  previous_ = nullptr;
}

LRESULT SubclassTarget::CallPrevious(HWND window, UINT message, WPARAM wParam,
                                     LPARAM lParam) const {
  if (!previous_) return DefWindowProcA(window, message, wParam, lParam);
  return CallWindowProcA(previous_, window, message, wParam, lParam);
}

}  // namespace albrix

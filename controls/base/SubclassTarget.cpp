#include "SubclassTarget.h"

#include <commctrl.h>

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
  // A second target on one window would take the first one's messages.
  if (!IsThreadWindow(window) || GetWindowSubclass(window, SubclassProc, kSubclassId, nullptr)) return false;
  // The object first: the first message through SubclassProc must find it.
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  if (!SetWindowSubclass(window, SubclassProc, kSubclassId, 0)) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    return false;
  }
  window_ = window;
  return true;
}

void SubclassTarget::Unsubclass() {
  const HWND window = window_;
  // Cleared first: a procedure that stays in the chain finds no target and passes on.
  LeaveWithWindow();
  // At the window's last message SubclassProc takes the entry out with the window: nothing
  // stays in a living chain, so nothing pins the library.
  if (window && !ending_) LeaveSubclassChain(window, SubclassProc, kSubclassId);
}

void SubclassTarget::LeaveWithWindow() {
  if (!window_) return;
  if (GetWindowLongPtrW(window_, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(this))
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  window_ = nullptr;
}

LRESULT SubclassTarget::CallPrevious(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCDESTROY) endPassedOn_ = true;
  return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT SubclassTarget::EndOfWindow(HWND window, WPARAM wParam, LPARAM lParam) {
  if (window != window_) return DefSubclassProc(window, WM_NCDESTROY, wParam, lParam);
  ending_ = true;
  endPassedOn_ = false;
  LRESULT result = 0;
  try {
    result = SubclassHandler(window, WM_NCDESTROY, wParam, lParam);
  } catch (...) {
    // Errors never reach the window manager.
  }
  // Whatever the handler did, the rest of the chain and the window's own procedure hear of
  // the end (the framework forgets the window there).
  if (!endPassedOn_) result = DefSubclassProc(window, WM_NCDESTROY, wParam, lParam);
  LeaveWithWindow();  // SubclassProc takes the entry out next
  ending_ = false;
  return result;
}

bool IsThreadWindow(HWND window) {
  return IsWindow(window) && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
}

void LeaveSubclassChain(HWND window, SUBCLASSPROC procedure, UINT_PTR id) {
  if (!IsWindow(window)) return;  // gone, and its chain with it
  // The window's procedure as it was set, read in the window's character set: the chain's own
  // procedure lies in the platform's library.
  const LONG_PTR top = IsWindowUnicode(window) ? GetWindowLongPtrW(window, GWLP_WNDPROC)
                                               : GetWindowLongPtrA(window, GWLP_WNDPROC);
  HMODULE owner = nullptr;
  const bool chainOnTop =
      GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCWSTR>(top), &owner) &&
      owner == GetModuleHandleW(L"comctl32.dll");
  if (chainOnTop) {
    RemoveWindowSubclass(window, procedure, id);
    return;
  }
  HMODULE self = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                     reinterpret_cast<LPCWSTR>(procedure), &self);
}

}  // namespace albrix

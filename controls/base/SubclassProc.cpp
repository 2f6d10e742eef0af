#include "SubclassProc.h"

namespace albrix {

SubclassTarget::Ref ObjectFromPtr(LONG_PTR address) {
  return SubclassTarget::Ref(reinterpret_cast<SubclassTarget*>(address));
}

LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const SubclassTarget::Ref target = ObjectFromPtr(GetWindowLongPtrA(window, GWLP_USERDATA));
  // No control stored (yet or any more): the window still gets the default handling.
  if (!target) return DefWindowProcA(window, message, wParam, lParam);
  LRESULT result = 0;
  try {
    result = target->WindowProc(window, message, wParam, lParam);
  } catch (...) {
    // Errors never reach the window manager.
    result = 0;
  }
  if (message == WM_NCDESTROY) target->Unsubclass();
  return result;
}

}  // namespace albrix

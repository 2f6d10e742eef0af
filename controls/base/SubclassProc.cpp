#include "SubclassProc.h"

#include <commctrl.h>

namespace albrix {

SubclassTarget::Ref ObjectFromPtr(LONG_PTR address) {
  return SubclassTarget::Ref(reinterpret_cast<SubclassTarget*>(address));
}

LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR) {
  const SubclassTarget::Ref target = ObjectFromPtr(GetWindowLongPtrW(window, GWLP_USERDATA));
  LRESULT result = 0;
  if (!target) {
    // No control stored any more: the rest of the chain still handles the window.
    result = DefSubclassProc(window, message, wParam, lParam);
  } else {
    try {
      result = target->WindowProc(window, message, wParam, lParam);
    } catch (...) {
      // Errors never reach the window manager.
      result = 0;
    }
  }
  if (message == WM_NCDESTROY) {
    if (target) target->Unsubclass();
    RemoveWindowSubclass(window, SubclassProc, id);  // also where the procedure stayed to pass on
  }
  return result;
}

}  // namespace albrix

#include "SubclassProc.h"

#include <commctrl.h>

namespace albrix {

SubclassTarget::Ref ObjectFromPtr(LONG_PTR address) {
  return SubclassTarget::Ref(reinterpret_cast<SubclassTarget*>(address));
}

LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR) {
  const SubclassTarget::Ref target = ObjectFromPtr(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_NCDESTROY) {
    const LRESULT result =
        target ? target->EndOfWindow(window, wParam, lParam) : DefSubclassProc(window, message, wParam, lParam);
    RemoveWindowSubclass(window, SubclassProc, id);  // also where the procedure stayed to pass on
    return result;
  }
  // No control stored any more: the rest of the chain still handles the window.
  if (!target) return DefSubclassProc(window, message, wParam, lParam);
  try {
    return target->SubclassHandler(window, message, wParam, lParam);
  } catch (...) {
    // Errors never reach the window manager.
    return 0;
  }
}

}  // namespace albrix

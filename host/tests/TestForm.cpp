/*
 * Helpers for tests that wait on the message loop with a time limit, or that place the pointer on
 * a window without moving the real one.
 */
#include "TestForm.h"

#include "MessageLoop.h"
#include "ToolTipWindow.h"

namespace albrix::test {

bool PumpUntil(const std::function<bool()>& done, DWORD limit) {
  for (DWORD start = GetTickCount(); !done();) {
    if (GetTickCount() - start > limit) return false;
    PumpPending();
    // Sleeps up to 10 ms unless input arrives.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return true;
}

void RestPointerOn(HWND window) {
  RECT r;
  GetClientRect(window, &r);
  POINT middle{r.right / 2, r.bottom / 2};
  POINT onScreen = middle;
  ClientToScreen(window, &onScreen);
  ToolTipWindow::ForThread().PlacePointer(&onScreen);
  PostMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(middle.x, middle.y));
}

}  // namespace albrix::test

/*
 * Drains the calling thread's queue through translate and dispatch, stopping at a quit message.
 */
#include "MessageQueue.h"

#include <windows.h>

namespace albrix {

void DoEvents() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // Posted again so the thread's own loop still receives the quit.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

}  // namespace albrix

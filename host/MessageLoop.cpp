/*
 * Runs the thread's message loops. Every message passes through Dispatch, which feeds the tooltip
 * window and lets TranslateKeyboard consume it; otherwise the message is translated and
 * dispatched.
 */
#include "MessageLoop.h"

#include "Keyboard.h"
#include "ToolTipWindow.h"

namespace albrix {

namespace {

void Dispatch(MSG& msg) {
  ToolTipWindow::ForThread().Watch(msg);
  if (TranslateKeyboard(msg)) return;
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

}  // namespace

int RunMessageLoop() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) Dispatch(msg);
  return static_cast<int>(msg.wParam);
}

bool PumpWhile(const std::function<bool()>& condition) {
  MSG msg;
  while (condition()) {
    BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    // GetMessageW answers 0 on WM_QUIT and -1 on error. Both end the pump and repost the quit.
    if (got <= 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    Dispatch(msg);
  }
  return true;
}

void PumpPending() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    Dispatch(msg);
  }
}

}  // namespace albrix

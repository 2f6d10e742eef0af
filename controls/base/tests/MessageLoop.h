#pragma once
// Runs this thread's message loop until a condition holds.
#include <windows.h>

#include <functional>

namespace albrix {

// False when a guard timer ran out first (the condition never came true).
inline bool PumpUntil(const std::function<bool()>& done) {
  const UINT_PTR guard = SetTimer(nullptr, 0, 5000, nullptr);
  bool gaveUp = false;
  MSG msg;
  while (!done()) {
    if (GetMessageA(&msg, nullptr, 0, 0) <= 0 ||
        (msg.message == WM_TIMER && msg.hwnd == nullptr && msg.wParam == guard)) {
      gaveUp = true;
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  KillTimer(nullptr, guard);
  return !gaveUp;
}

}  // namespace albrix

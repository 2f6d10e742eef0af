#pragma once
// Handles the thread's messages until a condition holds; one that never comes fails the test.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>

namespace albrix::test {

inline void PumpUntil(const std::function<bool()>& done, const char* what, DWORD patience = 20000) {
  const DWORD deadline = GetTickCount() + patience;
  while (!done()) {
    ASSERT_LT(static_cast<long>(GetTickCount() - deadline), 0) << what;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (!done()) MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
  }
}

}  // namespace albrix::test

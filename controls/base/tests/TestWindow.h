#pragma once
// A plain hidden pop-up window of this thread whose own procedure answers two messages in a
// recognisable way, so a test can tell that a message reached it.
#include <windows.h>

namespace albrix {

constexpr UINT kAnsweredByWindow = WM_APP + 2;
constexpr LRESULT kWindowAnswer = 7;
constexpr LRESULT kWheelReachedWindow = 99;

inline LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kAnsweredByWindow) return kWindowAnswer;
  if (message == WM_MOUSEWHEEL) return kWheelReachedWindow;
  return DefWindowProcA(window, message, wParam, lParam);
}

class TestWindow {
 public:
  explicit TestWindow(int x = 0, int y = 0, int width = 100, int height = 80) {
    static const ATOM atom = [] {
      WNDCLASSA wc{};
      wc.lpfnWndProc = TestWindowProc;
      wc.hInstance = GetModuleHandleA(nullptr);
      wc.lpszClassName = "ControlBaseTestWindow";
      return RegisterClassA(&wc);
    }();
    window_ = CreateWindowExA(0, MAKEINTATOM(atom), "", WS_POPUP, x, y, width, height, nullptr,
                              nullptr, GetModuleHandleA(nullptr), nullptr);
  }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;
  ~TestWindow() { Destroy(); }

  HWND get() const { return window_; }
  LONG_PTR Procedure() const { return GetWindowLongPtrA(window_, GWLP_WNDPROC); }
  void Destroy() {
    if (IsWindow(window_)) DestroyWindow(window_);
  }

 private:
  HWND window_ = nullptr;
};

inline LONG_PTR TestWindowProcedure() { return reinterpret_cast<LONG_PTR>(&TestWindowProc); }

}  // namespace albrix

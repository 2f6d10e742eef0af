#pragma once
// A timer of the user-interface thread: calls its handler every Interval milliseconds
// while Enabled, from the thread's message loop.
#include <windows.h>

#include <functional>

namespace albrix {

class WindowTimer {
 public:
  explicit WindowTimer(std::function<void()> tick, UINT interval = 0);
  WindowTimer(const WindowTimer&) = delete;
  WindowTimer& operator=(const WindowTimer&) = delete;
  ~WindowTimer();

  UINT Interval() const { return interval_; }
  void SetInterval(UINT milliseconds);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

 private:
  static void CALLBACK Fire(HWND, UINT, UINT_PTR id, DWORD);
  void Restart();

  std::function<void()> tick_;
  UINT interval_;
  bool enabled_ = false;
  UINT_PTR id_ = 0;
};

}  // namespace albrix

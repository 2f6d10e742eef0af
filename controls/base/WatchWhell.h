#pragma once
// Watches one window of this thread for the mouse wheel: adds WheelSubclassProc to the window's
// chain of subclass procedures (the platform's, so watchers of other libraries and other
// subclassers come and go in any order) and raises MouseWheel for each wheel message, which
// then still reaches the window.
// One window is watched per library and thread: a new watch, a new WatchWhell and the end of
// any WatchWhell release the current one.
#include <windows.h>

#include <functional>

namespace albrix {

class WatchWhell {
 public:
  WatchWhell();
  ~WatchWhell();
  WatchWhell(const WatchWhell&) = delete;
  WatchWhell& operator=(const WatchWhell&) = delete;

  // The event: wheel delta (120 per notch, signed), pointer position in client coordinates
  // of the watched window, key and button state. The handler may change the values, and it
  // may end the watch or destroy this object.
  std::function<void(long& delta, long& x, long& y, long& keys)> MouseWheel;

  // Starts watching the window; nullptr stops whatever watch this thread has. A window of
  // another thread (or none at all) is not watched.
  void Watch(HWND window);
  // Whether this object is the one being told about the wheel.
  bool Watching() const;

  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

LRESULT CALLBACK WheelSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR);

}  // namespace albrix

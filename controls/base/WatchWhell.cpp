#include "WatchWhell.h"

namespace albrix {
namespace {

struct Watched {
  WatchWhell* watcher = nullptr;  // uncounted: a watcher releases the watch when it goes
  HWND window = nullptr;
  WNDPROC previous = nullptr;  // nullptr while nothing is watched
};

thread_local Watched watched;

void Release() {
  if (!watched.previous) return;
  SetWindowLongPtrA(watched.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watched.previous));
  watched = Watched{};
}

}  // namespace

WatchWhell::WatchWhell() { Release(); }

WatchWhell::~WatchWhell() { Watch(nullptr); }

void WatchWhell::Watch(HWND window) {
  Release();
  if (!window) return;
  const LONG_PTR previous = SetWindowLongPtrA(window, GWLP_WNDPROC,
                                              reinterpret_cast<LONG_PTR>(&WheelSubclassProc));
  // A window that cannot be subclassed (gone, or of another process) is not watched.
  if (previous == 0) return;
  watched = Watched{this, window, reinterpret_cast<WNDPROC>(previous)};
}

bool WatchWhell::Watching() const { return watched.watcher == this; }

LRESULT WatchWhell::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Kept before the event: its handler may end the watch or destroy this object.
  const WNDPROC previous = watched.previous;
  if (message == WM_MOUSEWHEEL) {
    POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ScreenToClient(window, &point);
    long delta = static_cast<short>(HIWORD(wParam));
    long x = point.x;
    long y = point.y;
    long keys = LOWORD(wParam);
    if (MouseWheel) {
      const auto handler = MouseWheel;
      handler(delta, x, y, keys);
    }
  }
  if (message == WM_NCDESTROY && watched.window == window) watched = Watched{};
  if (!previous) return DefWindowProcA(window, message, wParam, lParam);
  return CallWindowProcA(previous, window, message, wParam, lParam);
}

LRESULT CALLBACK WheelSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!watched.watcher) return DefWindowProcA(window, message, wParam, lParam);
  try {
    return watched.watcher->HandleMessage(window, message, wParam, lParam);
  } catch (...) {
    // Errors never reach the window manager.
    return 0;
  }
}

}  // namespace albrix

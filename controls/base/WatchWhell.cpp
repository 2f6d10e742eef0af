#include "WatchWhell.h"

#include <commctrl.h>

#include "SubclassTarget.h"

namespace albrix {
namespace {

constexpr UINT_PTR kWheelSubclassId = 1;

struct Watched {
  WatchWhell* watcher = nullptr;  // uncounted: a watcher releases the watch when it goes
  HWND window = nullptr;  // nullptr while nothing is watched
};

thread_local Watched watched;

void Release() {
  if (!watched.window) return;
  const HWND window = watched.window;
  watched = Watched{};  // first: a procedure that stays in the chain passes on
  LeaveSubclassChain(window, WheelSubclassProc, kWheelSubclassId);
}

}  // namespace

WatchWhell::WatchWhell() { Release(); }

WatchWhell::~WatchWhell() { Watch(nullptr); }

void WatchWhell::Watch(HWND window) {
  Release();
  // A window that cannot be subclassed (gone, or of another thread) is not watched.
  if (!IsThreadWindow(window) || !SetWindowSubclass(window, WheelSubclassProc, kWheelSubclassId, 0)) return;
  watched = Watched{this, window};
}

bool WatchWhell::Watching() const { return watched.watcher == this; }

LRESULT WatchWhell::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOUSEWHEEL) {
    POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ScreenToClient(window, &point);
    long delta = static_cast<short>(HIWORD(wParam));
    long x = point.x;
    long y = point.y;
    long keys = LOWORD(wParam);
    if (MouseWheel) {
      // A copy: the handler may end the watch or destroy this object.
      const auto handler = MouseWheel;
      handler(delta, x, y, keys);
    }
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT CALLBACK WheelSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  // The window goes: the watch ends with it (the chain still gets the message).
  if (message == WM_NCDESTROY) {
    if (watched.window == window) watched = Watched{};
    RemoveWindowSubclass(window, WheelSubclassProc, kWheelSubclassId);
  }
  if (watched.window != window) return DefSubclassProc(window, message, wParam, lParam);
  try {
    return watched.watcher->HandleMessage(window, message, wParam, lParam);
  } catch (...) {
    // Errors never reach the window manager.
    return 0;
  }
}

}  // namespace albrix

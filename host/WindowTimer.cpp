/*
 * Wraps a window-less platform timer whose expiry calls the static Fire. A per-thread map from
 * timer id to object lets Fire find the owner, and Restart keeps that map in step whenever the
 * interval or enabled state changes.
 */
#include "WindowTimer.h"

#include <map>

#include "HandlerGuard.h"
#include "PerThread.h"

namespace albrix {

namespace {
thread_local PerThread<std::map<UINT_PTR, WindowTimer*>> runningTimers;
static_assert(std::is_trivially_destructible_v<decltype(runningTimers)>);
}  // namespace

WindowTimer::WindowTimer(std::function<void()> tick, UINT interval) : tick_(std::move(tick)), interval_(interval) {}

// Disabling on destruction takes the object out of the map, so no later tick reaches it.
WindowTimer::~WindowTimer() { SetEnabled(false); }

void WindowTimer::SetInterval(UINT milliseconds) {
  interval_ = milliseconds;
  Restart();
}

void WindowTimer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Restart();
}

void WindowTimer::Restart() {
  if (id_) {
    KillTimer(nullptr, id_);
    runningTimers.Get().erase(id_);
    runningTimers.Trim();
    id_ = 0;
  }
  // An interval of 0 keeps the timer stopped even while enabled. Each restart counts the new
  // interval from now.
  if (enabled_ && interval_ > 0) {
    id_ = SetTimer(nullptr, 0, interval_, Fire);
    if (id_) runningTimers.Get()[id_] = this;
  }
}

void CALLBACK WindowTimer::Fire(HWND, UINT, UINT_PTR id, DWORD) {
  std::map<UINT_PTR, WindowTimer*>* timers = runningTimers.Find();
  // A thread that never started a timer has no map here, so the tick is ignored.
  if (!timers) return;
  auto found = timers->find(id);
  // A tick is an event handler: what it throws is shown, and the timer goes on.
  if (found != timers->end()) RunHandler([&] { found->second->tick_(); });
}

}  // namespace albrix

#include "WindowTimer.h"

#include <map>

namespace albrix {

namespace {
thread_local std::map<UINT_PTR, WindowTimer*> runningTimers;
}  // namespace

WindowTimer::WindowTimer(std::function<void()> tick, UINT interval) : tick_(std::move(tick)), interval_(interval) {}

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
    runningTimers.erase(id_);
    id_ = 0;
  }
  if (enabled_ && interval_ > 0) {
    id_ = SetTimer(nullptr, 0, interval_, Fire);
    if (id_) runningTimers[id_] = this;
  }
}

void CALLBACK WindowTimer::Fire(HWND, UINT, UINT_PTR id, DWORD) {
  auto found = runningTimers.find(id);
  if (found != runningTimers.end()) found->second->tick_();
}

}  // namespace albrix

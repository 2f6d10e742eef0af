#include "XTimer.h"

#include "XTimerSupport.h"

namespace albrix {

std::shared_ptr<XTimer> XTimer::Create() { return std::shared_ptr<XTimer>(new XTimer()); }

void XTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (interval_ == 0) return;
  if (enabled_)
    Start();
  else
    Stop();
}

void XTimer::SetInterval(long interval) {
  if (interval == interval_) return;
  interval_ = interval;
  Stop();
  if (interval_ != 0 && enabled_) Start();
}

bool XTimer::RaiseTick() noexcept {
  try {
    // A copy: the handler may replace Tick while it runs.
    const std::function<void()> handler = Tick;
    if (handler) handler();
    return true;
  } catch (...) {
    return false;
  }
}

void XTimer::Start() { id_ = XTimerSupport::StartTimer(shared_from_this(), interval_); }

void XTimer::Stop() {
  if (id_ == 0) return;
  // The table may hold the last reference to this object.
  const std::shared_ptr<XTimer> self = shared_from_this();
  XTimerSupport::StopTimer(*this);
  id_ = 0;
}

}  // namespace albrix

#pragma once
// A timer without a window: raises Tick every Interval milliseconds while Enabled.
// Created through Create() only: a running timer's table entry holds a counted reference, so
// the object lives as long as its timer runs. Stop it (SetEnabled(false)) before dropping it.
// A Tick handler should not capture the timer's own shared_ptr (that keeps it alive forever).
#include <windows.h>

#include <functional>
#include <memory>

namespace albrix {

class XTimer : public std::enable_shared_from_this<XTimer> {
 public:
  static std::shared_ptr<XTimer> Create();
  XTimer(const XTimer&) = delete;
  XTimer& operator=(const XTimer&) = delete;

  // The event. A handler that throws stops the timer (it keeps reading Enabled = true).
  std::function<void()> Tick;

  long Tag() const { return tag_; }
  void SetTag(long tag) { tag_ = tag; }
  // The platform identifier of the running timer, 0 while none runs.
  UINT_PTR TimerID() const { return id_; }
  bool Enabled() const { return enabled_; }
  // Throws XTimerError when a timer is needed and the platform has none; the value stays set.
  void SetEnabled(bool enabled);
  long Interval() const { return interval_; }
  // Restarts the countdown of a running timer; throws XTimerError like SetEnabled.
  void SetInterval(long interval);

 private:
  friend class XTimerSupport;
  XTimer() = default;

  // Calls Tick; false when the handler failed.
  bool RaiseTick() noexcept;
  void Start();
  void Stop();

  UINT_PTR id_ = 0;
  long interval_ = 0;
  bool enabled_ = false;
  long tag_ = 0;
};

}  // namespace albrix

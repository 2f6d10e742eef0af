#pragma once
// The table of running timers of this thread and the one timer procedure that turns the
// platform's callbacks into Tick events of the right XTimer.
#include <windows.h>

#include <memory>

namespace albrix {

class XTimer;

class XTimerSupport {
 public:
  XTimerSupport() = delete;

  // Starts a platform timer for the object and records it; returns its identifier.
  // Throws XTimerError when the platform has no timer left.
  static UINT_PTR StartTimer(const std::shared_ptr<XTimer>& timer, long interval);
  static void CALLBACK TimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);
  // Kills the object's timer and frees its entry; nothing when it has none.
  static void StopTimer(const XTimer& timer);

  // What the table looks like: its length (it grows by 5 and never shrinks) and the
  // 1-based entry that holds a timer identifier (0 when none does).
  static int TableLength();
  static int SlotOf(UINT_PTR id);
};

}  // namespace albrix

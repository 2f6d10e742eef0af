/*
 * Installs one message hook per thread that readdresses wheel messages as they are removed from
 * the queue. Watch registers the object in the thread's list and installs the hook when it is
 * first needed. Stop unregisters it and unhooks once the list is empty. OnMessage asks the
 * registered watches in order, and the first that names a pane takes the message.
 */
#include "PaneWheel.h"

#include <algorithm>

#include "UniqueObject.h"

namespace albrix {

namespace {

struct Unhook {
  void operator()(HHOOK hook) const { UnhookWindowsHookEx(hook); }
};

// One hook a thread serves every watch of that thread; it goes with the last watch.
struct Watches {
  UniqueObject<HHOOK, Unhook> hook;
  std::vector<const PaneWheel*> watches;
};

thread_local Watches watches;

}  // namespace

void PaneWheel::Watch(HWND window, std::vector<Pane> panes) {
  Stop();
  if (!window) return;
  if (!watches.hook) watches.hook.reset(SetWindowsHookExW(WH_GETMESSAGE, OnMessage, nullptr, GetCurrentThreadId()));
  // If the hook cannot be installed, the object stays unregistered with window_ null, so a later
  // Stop does nothing.
  if (!watches.hook) return;
  window_ = window;
  panes_ = std::move(panes);
  watches.watches.push_back(this);
}

void PaneWheel::Stop() {
  if (!window_) return;
  window_ = nullptr;
  panes_.clear();
  auto& all = watches.watches;
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  if (all.empty()) watches.hook.reset();
}

HWND PaneWheel::PaneFor(HWND target, POINT at) const {
  // Messages for windows outside the watched window belong to another watch or to none.
  if (target != window_ && !IsChild(window_, target)) return nullptr;
  const HWND under = WindowFromPoint(at);
  for (const Pane& pane : panes_)
    if (IsWindowVisible(pane.pane) && (under == pane.area || IsChild(pane.area, under))) return pane.pane;
  return nullptr;
}

LRESULT CALLBACK PaneWheel::OnMessage(int code, WPARAM wp, LPARAM lp) {
  auto* msg = reinterpret_cast<MSG*>(lp);
  // Only messages being removed are readdressed, so a message that is only peeked still reaches
  // its window when it is finally taken.
  if (code == HC_ACTION && wp == PM_REMOVE && msg->message == WM_MOUSEWHEEL) {
    // Wheel positions are signed screen coordinates, and the short casts keep negative values to
    // the left of or above the primary monitor.
    const POINT at{static_cast<short>(LOWORD(msg->lParam)), static_cast<short>(HIWORD(msg->lParam))};
    for (const PaneWheel* watch : watches.watches)
      if (const HWND pane = watch->PaneFor(msg->hwnd, at)) {
        // The message is changed before dispatch, so the pane's window procedure receives the
        // wheel message.
        msg->hwnd = pane;
        break;
      }
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}

}  // namespace albrix

#pragma once
// Module data of the tooltip library, one record per thread: the thread's taken-over
// tooltip window, the hook that waits for it, whether the window is taken over, and the instance
// whose properties shape the bubbles. Trivially destructible, so it can be thread_local.
#include <windows.h>

namespace albrix {

class vmTooltip;

struct BubbleState {
  HWND BubbleWnd;
  HHOOK HookHandle;
  bool TakenOver;  // our procedure is in the window's subclass chain and draws its tips
  vmTooltip* Owner;  // not counted: an instance clears it when it terminates

  static BubbleState& ForThread();
  bool Armed() const { return HookHandle || TakenOver; }
};

// Whether the window's class name starts with the 8 characters "VBBubble" (case-sensitive);
// records a matching window as the thread's BubbleWnd.
bool IsBubbleWindow(HWND window);

// Arms the calling thread: takes over its tooltip window now, or waits for it with a
// window-creation hook. False when already armed or nothing could be placed.
bool ArmThread(DWORD threadId);
// Gives the tooltip window back to its own procedure (and to any procedure set above ours)
// and removes the hook.
void DisarmThread();

}  // namespace albrix

#include "BubbleState.h"

#include <cstring>

#include "SubclassTarget.h"
#include "vmTooltip.h"

namespace albrix {

namespace {

const char kBubbleClass[] = "VBBubble";
constexpr int kClassChars = 8;

constexpr UINT_PTR kBubbleSubclassId = 0x56424231;  // one entry of the window's subclass chain

LRESULT CALLBACK BubbleSubclassProc(HWND window, UINT message, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
  BubbleState& state = BubbleState::ForThread();
  try {
    // Left in the chain under another subclasser after disarming, it only passes messages on.
    if (state.TakenOver && state.Owner) return state.Owner->SubclassHandler(window, message, wp, lp);
  } catch (...) {
    // The platform called us: nothing may unwind through it. The runtime's own handling goes on.
  }
  return DefSubclassProc(window, message, wp, lp);
}

// Through the platform's subclass chain, so that giving the window back never cuts off a
// procedure somebody else set on top of ours.
void TakeOver(HWND window) {
  BubbleState::ForThread().TakenOver = SetWindowSubclass(window, BubbleSubclassProc, kBubbleSubclassId, 0) != FALSE;
}

BOOL CALLBACK EnumBubbleProc(HWND window, LPARAM) { return !IsBubbleWindow(window); }

LRESULT CALLBACK CbtHookProc(int code, WPARAM wp, LPARAM lp) {
  BubbleState& state = BubbleState::ForThread();
  const HHOOK hook = state.HookHandle;
  if (code == HCBT_CREATEWND && hook && IsBubbleWindow(reinterpret_cast<HWND>(wp))) {
    TakeOver(reinterpret_cast<HWND>(wp));
    UnhookWindowsHookEx(hook);
    state.HookHandle = nullptr;
  }
  return CallNextHookEx(hook, code, wp, lp);
}

}  // namespace

BubbleState& BubbleState::ForThread() {
  thread_local BubbleState state{};
  return state;
}

bool IsBubbleWindow(HWND window) {
  char name[kClassChars + 1] = {};
  GetClassNameA(window, name, sizeof name);
  if (std::strcmp(name, kBubbleClass) != 0) return false;
  BubbleState::ForThread().BubbleWnd = window;
  return true;
}

bool ArmThread(DWORD threadId) {
  BubbleState& state = BubbleState::ForThread();
  // The hook and the window procedure run on the thread that owns the window, and the state
  // they need is that thread's: only the calling thread can be armed.
  if (state.Armed() || threadId != GetCurrentThreadId()) return false;
  EnumThreadWindows(threadId, EnumBubbleProc, 0);
  if (state.BubbleWnd) {
    TakeOver(state.BubbleWnd);
    return true;
  }
  state.HookHandle = SetWindowsHookExA(WH_CBT, CbtHookProc, nullptr, threadId);
  return state.HookHandle != nullptr;
}

void DisarmThread() {
  BubbleState& state = BubbleState::ForThread();
  if (state.HookHandle) UnhookWindowsHookEx(state.HookHandle);
  if (state.TakenOver) LeaveSubclassChain(state.BubbleWnd, BubbleSubclassProc, kBubbleSubclassId);
  state.HookHandle = nullptr;
  state.TakenOver = false;
  state.BubbleWnd = nullptr;
}

}  // namespace albrix

#include "BubbleState.h"

#include <cstring>

#include "vmTooltip.h"

namespace albrix {

namespace {

const char kBubbleClass[] = "VBBubble";
constexpr int kClassChars = 8;

LRESULT CALLBACK BubbleSubclassProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  BubbleState& state = BubbleState::ForThread();
  try {
    if (state.Owner) return state.Owner->BubbleWindowProc(window, message, wp, lp, state.OldWndProc);
  } catch (...) {
    // The platform called us: nothing may unwind through it. The runtime's own handling goes on.
  }
  return state.OldWndProc ? CallWindowProcA(state.OldWndProc, window, message, wp, lp)
                          : DefWindowProcA(window, message, wp, lp);
}

void TakeOver(HWND window) {
  BubbleState& state = BubbleState::ForThread();
  state.OldWndProc = reinterpret_cast<WNDPROC>(
      SetWindowLongA(window, GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<LONG_PTR>(&BubbleSubclassProc))));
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
  if (state.OldWndProc && IsWindow(state.BubbleWnd))
    SetWindowLongA(state.BubbleWnd, GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<LONG_PTR>(state.OldWndProc)));
  state.HookHandle = nullptr;
  state.OldWndProc = nullptr;
  state.BubbleWnd = nullptr;
}

}  // namespace albrix

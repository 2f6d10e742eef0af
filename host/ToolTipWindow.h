#pragma once
// The thread's tooltip window: one hidden top-level popup of class "VBBubble" per user
// interface thread. When the mouse rests on a part that has a ToolTipText, the window gets
// the text (WM_SETTEXT), is shown without activation at 0 x 0 and then placed beside the
// pointer with SetWindowPos(SWP_NOZORDER | SWP_NOACTIVATE) while visible (so a control that
// takes the window over sees exactly those flags); it is hidden with ShowWindow(SW_HIDE)
// when the mouse leaves the part, a button or key is pressed, or a form unloads. Its own
// drawing is a plain tip: the text on the tooltip colours.
#include <windows.h>

#include <string>

namespace albrix {

class ToolTipWindow {
 public:
  static constexpr UINT kShowDelay = 500;  // milliseconds of rest before a tip shows
  static ToolTipWindow& ForThread();

  ToolTipWindow(const ToolTipWindow&) = delete;
  ToolTipWindow& operator=(const ToolTipWindow&) = delete;
  ~ToolTipWindow();

  HWND Window() const { return window_; }
  // Sees every message of the thread's message loop before it is dispatched.
  void Watch(const MSG& msg);
  void Show(const std::wstring& text, POINT at);
  void Hide();
  // Where the tip sees the pointer: the real pointer, or a place a test sets here (null
  // goes back to the real one). Under an X server the real pointer's input reaches the
  // thread late, after moves a test has already posted, so tests place it this way.
  void PlacePointer(const POINT* at);

 private:
  ToolTipWindow();
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp);
  void Hover(HWND partWindow);
  void OnTimer(UINT_PTR id);
  void Paint(HDC dc);
  POINT Pointer() const;

  HWND window_ = nullptr;
  bool pointerPlaced_ = false;
  POINT placedPointer_{};
  HWND hovered_ = nullptr;    // the part window under the mouse that has a tip
  bool dismissed_ = false;    // a click or key hid the tip of the hovered part
};

}  // namespace albrix

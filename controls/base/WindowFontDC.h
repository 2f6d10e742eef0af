#pragma once
// The drawing surface of a window for one scope, with the font the window answers to
// WM_GETFONT selected (the surface's own font when it answers none); put back and
// released when it goes.
#include <windows.h>

namespace albrix {

class WindowFontDC {
 public:
  explicit WindowFontDC(HWND window) : window_(window), dc_(GetDC(window)) {
    const HFONT font = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    if (dc_ && font) previous_ = SelectObject(dc_, font);
  }
  WindowFontDC(const WindowFontDC&) = delete;
  WindowFontDC& operator=(const WindowFontDC&) = delete;
  ~WindowFontDC() {
    if (previous_) SelectObject(dc_, previous_);
    if (dc_) ReleaseDC(window_, dc_);
  }

  HDC get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HWND window_;
  HDC dc_;
  HGDIOBJ previous_ = nullptr;
};

}  // namespace albrix

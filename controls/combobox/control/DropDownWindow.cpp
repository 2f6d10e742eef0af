#include "DropDownWindow.h"

#include <windowsx.h>

#include "ComGuard.h"
#include "KeyState.h"
#include "Module.h"

namespace albrix {
namespace {

const wchar_t kClassName[] = L"Velmo.vmComboBox.List";

// Registered while a list is open: the class goes with the last list, so nothing of it
// stays behind when the library is unloaded.
bool RegisterListClass(WNDPROC procedure) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExW(Module::Instance(), kClassName, &existing)) return true;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = procedure;
  wc.hInstance = Module::Instance();
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.lpszClassName = kClassName;
  return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

bool Inside(HWND window, LPARAM lp) {
  RECT client;
  GetClientRect(window, &client);
  const POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  return PtInRect(&client, p) != FALSE;
}

}  // namespace

DropDownWindow::DropDownWindow(Owner& owner, HWND ownerWindow, HFONT font, SIZE size) : owner_(owner), size_(size) {
  if (size_.cx < 1) size_.cx = 1;
  if (size_.cy < 1) size_.cy = 1;
  HDC screen = GetDC(nullptr);
  image_ = CreateCompatibleDC(screen);
  bitmap_.reset(CreateCompatibleBitmap(screen, size_.cx, size_.cy));
  ReleaseDC(nullptr, screen);
  oldBitmap_ = SelectObject(image_, bitmap_.get());
  if (font) oldFont_ = SelectObject(image_, font);
  SetBkMode(image_, TRANSPARENT);
  if (!RegisterListClass(WindowProc)) return;
  window_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, kClassName, L"", WS_POPUP, 0, 0,
                            size_.cx, size_.cy, ownerWindow, nullptr, Module::Instance(), this);
}

DropDownWindow::~DropDownWindow() {
  if (window_) {
    // Nothing reaches the owner from a window that is going.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
    UnregisterClassW(kClassName, Module::Instance());  // refused while another list is open
  }
  if (oldFont_) SelectObject(image_, oldFont_);
  SelectObject(image_, oldBitmap_);
  DeleteDC(image_);
}

void DropDownWindow::Show(long x, long y) {
  if (window_)
    SetWindowPos(window_, HWND_TOPMOST, x, y, size_.cx, size_.cy, SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

void DropDownWindow::Refresh() {
  if (!window_) return;
  InvalidateRect(window_, nullptr, FALSE);
  UpdateWindow(window_);
}

void DropDownWindow::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window_, &ps);
  BitBlt(dc, 0, 0, size_.cx, size_.cy, image_, 0, 0, SRCCOPY);
  EndPaint(window_, &ps);
}

LRESULT CALLBACK DropDownWindow::WindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<DropDownWindow*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<DropDownWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wp, lp);
  // A failure of the owner (no timer left to scroll with, memory) ends the message only.
  return GuardedMessage(window, message, wp, lp, [&] { return self->Handle(message, wp, lp); });
}

// The owner may destroy this object inside its calls: nothing of it is touched after one.
LRESULT DropDownWindow::Handle(UINT message, WPARAM wp, LPARAM lp) {
  const long x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
  switch (message) {
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // A double click is another press of the left button.
      clicking_ = Inside(window_, lp);
      owner_.ListMouseDown(1, x, y, static_cast<long>(wp));
      return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      owner_.ListMouseDown(2, x, y, static_cast<long>(wp));
      return 0;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      owner_.ListMouseDown(4, x, y, static_cast<long>(wp));
      return 0;
    case WM_MOUSEMOVE:
      owner_.ListMouseMove(MouseButtons(wp), x, y);
      return 0;
    case WM_LBUTTONUP: {
      const bool click = clicking_ && Inside(window_, lp);
      clicking_ = false;
      owner_.ListMouseUp(1, x, y, click);
      return 0;
    }
    case WM_RBUTTONUP:
      owner_.ListMouseUp(2, x, y, false);
      return 0;
    case WM_MBUTTONUP:
      owner_.ListMouseUp(4, x, y, false);
      return 0;
    default:
      return DefWindowProcW(window_, message, wp, lp);
  }
}

}  // namespace albrix

/*
 * Runs one tip popup per thread. Watch sees loop messages, and a mouse move onto a part with tip
 * text goes to Hover, which arms a one-shot show timer and a repeating track timer on the popup.
 * Each tick checks that the pointer is still inside the hovered part's window tree; if not, it
 * clears the hover. The show tick passes the text to Show, which measures it with the status font
 * and sizes the window. Paint draws the stored window text inside the same padding, and clicks or
 * keys hide the tip and mark it dismissed until another part is hovered.
 */
#include "ToolTipWindow.h"

#include <algorithm>

#include "AnsiText.h"
#include "GdiObject.h"
#include "Part.h"

namespace albrix {

namespace {

const char kClassName[] = "VBBubble";
enum : UINT_PTR { kShowTimer = 1, kTrackTimer = 2 };
constexpr UINT kTrackInterval = 100;
constexpr int kPadding = 3;
constexpr int kMaxWidth = 320;

GdiObject<HFONT> TipFont() {
  NONCLIENTMETRICSA metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  return GdiObject<HFONT>(CreateFontIndirectA(&metrics.lfStatusFont));
}

// The buffer holds one extra character for the terminator, then is cut to the count actually
// copied.
std::string WindowTextOf(HWND window) {
  std::string text(GetWindowTextLengthA(window) + 1, '\0');
  text.resize(GetWindowTextA(window, text.data(), static_cast<int>(text.size())));
  return text;
}

// True when window is ancestor or any parent of it, so a child control under the pointer still
// counts as over the part.
bool Inside(HWND window, HWND ancestor) {
  for (; window; window = GetParent(window))
    if (window == ancestor) return true;
  return false;
}

}  // namespace

// The thread_local gives each thread its own popup on first use. WindowProc reaches the instance
// through it, because a window's messages arrive on the thread that created it.
ToolTipWindow& ToolTipWindow::ForThread() {
  thread_local ToolTipWindow bubble;
  return bubble;
}

ToolTipWindow::ToolTipWindow() {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  // The class is registered only when absent, so instances on later threads reuse it.
  if (!GetClassInfoExA(GetModuleHandleA(nullptr), kClassName, &wc)) {
    wc = WNDCLASSEXA{};
    wc.cbSize = sizeof wc;
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    RegisterClassExA(&wc);
  }
  window_ = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClassName, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
}

ToolTipWindow::~ToolTipWindow() {
  if (window_ && IsWindow(window_)) DestroyWindow(window_);
}

void ToolTipWindow::Watch(const MSG& msg) {
  switch (msg.message) {
    case WM_MOUSEMOVE: {
      Part* part = PartFromWindow(msg.hwnd);
      // Parts with empty tip text count as no part, so moving onto one ends the hover.
      HWND partWindow = part && !part->ToolTipText().empty() ? part->Window() : nullptr;
      Hover(partWindow);
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // dismissed_ is set only while a part is hovered, and it blocks that part's pending show
      // tick until Hover moves on.
      if (hovered_) dismissed_ = true;
      Hide();
      break;
    default:
      break;
  }
}

void ToolTipWindow::Hover(HWND partWindow) {
  // Repeated moves over the same part leave the timers running, so the delay counts from entering
  // the part.
  if (partWindow == hovered_) return;
  Hide();
  hovered_ = partWindow;
  dismissed_ = false;
  KillTimer(window_, kShowTimer);
  if (hovered_) {
    // The track timer checks every 100 ms whether the pointer has left, both before and after the
    // tip shows.
    SetTimer(window_, kShowTimer, kShowDelay, nullptr);
    SetTimer(window_, kTrackTimer, kTrackInterval, nullptr);
  } else {
    KillTimer(window_, kTrackTimer);
  }
}

void ToolTipWindow::PlacePointer(const POINT* at) {
  pointerPlaced_ = at != nullptr;
  if (at) placedPointer_ = *at;
}

POINT ToolTipWindow::Pointer() const {
  POINT at = placedPointer_;
  if (!pointerPlaced_) GetCursorPos(&at);
  return at;
}

void ToolTipWindow::OnTimer(UINT_PTR id) {
  POINT cursor = Pointer();
  bool over = hovered_ && IsWindow(hovered_) && IsWindowVisible(hovered_) && Inside(WindowFromPoint(cursor), hovered_);
  if (!over) {
    // Leaving, or the part window hiding or vanishing, goes through Hover(nullptr), which hides
    // the tip and stops both timers.
    Hover(nullptr);
    return;
  }
  if (id != kShowTimer) return;
  KillTimer(window_, kShowTimer);
  Part* part = PartFromWindow(hovered_);
  if (part && !dismissed_ && !part->ToolTipText().empty()) Show(part->ToolTipText(), {cursor.x, cursor.y + 20});
}

void ToolTipWindow::Show(const std::wstring& text, POINT at) {
  std::string ansi = ToAnsi(text);
  SetWindowTextA(window_, ansi.c_str());
  HDC screen = GetDC(window_);
  GdiObject<HFONT> font = TipFont();
  RECT r{0, 0, kMaxWidth, 0};
  {
    // The selection's scope ends before ReleaseDC hands the device context back.
    Selection selected(screen, font.get());
    DrawTextA(screen, ansi.c_str(), static_cast<int>(ansi.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  }
  ReleaseDC(window_, screen);
  // Each side gets the padding plus a one-pixel frame, so a 100 by 30 text box gives a 108 by 38
  // window.
  int width = r.right + 2 * kPadding + 2, height = r.bottom + 2 * kPadding + 2;
  int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
  if (at.x + width > screenWidth) at.x = std::max(0, screenWidth - width);
  // Near the bottom the tip flips above the pointer. With cursor y 750, at.y is 770, and for
  // height 38 it becomes 770 - 38 - 24 = 708, ending 4 pixels above the pointer.
  if (at.y + height > screenHeight) at.y = std::max(0L, at.y - height - 24);
  // Shown first at 0 x 0, then placed while visible: the placing then reports exactly
  // SWP_NOZORDER | SWP_NOACTIVATE (hidden windows get further flags under some platforms).
  if (!IsWindowVisible(window_)) {
    SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_HIDEWINDOW);
    ShowWindow(window_, SW_SHOWNOACTIVATE);
  }
  SetWindowPos(window_, nullptr, at.x, at.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(window_, nullptr, TRUE);
}

void ToolTipWindow::Hide() {
  if (window_ && IsWindowVisible(window_)) ShowWindow(window_, SW_HIDE);
}

void ToolTipWindow::Paint(HDC dc) {
  RECT r;
  GetClientRect(window_, &r);
  FillRect(dc, &r, GetSysColorBrush(COLOR_INFOBK));
  FrameRect(dc, &r, GetSysColorBrush(COLOR_INFOTEXT));
  GdiObject<HFONT> font = TipFont();
  Selection selected(dc, font.get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
  // Shrinking by padding plus the frame pixel matches the size Show reserved.
  InflateRect(&r, -(kPadding + 1), -(kPadding + 1));
  std::string text = WindowTextOf(window_);
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_WORDBREAK | DT_NOPREFIX);
}

LRESULT CALLBACK ToolTipWindow::WindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      ForThread().Paint(dc);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_TIMER:
      ForThread().OnTimer(wp);
      return 0;
    case WM_MOUSEACTIVATE:
      // Clicks on the tip never activate it, so the focus stays in the form.
      return MA_NOACTIVATE;
    default:
      return DefWindowProcA(window, message, wp, lp);
  }
}

}  // namespace albrix

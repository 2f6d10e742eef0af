/*
 * Gives the runtime's windowed parts their window, painting and input. Create registers the class
 * once per name, creates the child window with this part as creation data, records it in the part
 * map and places it. Handle turns messages into Paint calls and into events raised through
 * Owner(). Destroy drops the registration before the window goes.
 */
#include "IntrinsicPart.h"

#include "Picture.h"
#include "WindowRoute.h"

namespace albrix {

IntrinsicPart::IntrinsicPart(PartHost& host, const DesignPart& design, Part* container)
    : Part(host, design, container),
      design_(design.values),
      backColor_(ColourOf(design.values, L"BackColor", static_cast<long>(0x8000000F))),
      foreColor_(ColourOf(design.values, L"ForeColor", static_cast<long>(0x80000012))),
      font_(FontSpec::FromDesign(design.values, host.Font())),
      mousePointer_(LongOf(design.values, L"MousePointer", 0)) {
  static const std::wstring none;
  mouseIcon_ = CursorFromResource(ValueOf(design.values, L"MouseIcon", none));
}

IntrinsicPart::~IntrinsicPart() { IntrinsicPart::Destroy(); }

void IntrinsicPart::Create() {
  const wchar_t* name = WindowClass();
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  // The class is registered only on the first use of its name, so parts sharing a WindowClass
  // share one registration, and the ExtraClassStyle of the first such part is the one kept.
  if (!GetClassInfoExW(GetModuleHandleW(nullptr), name, &wc)) {
    wc = WNDCLASSEXW{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS | ExtraClassStyle();
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = nullptr;  // WM_SETCURSOR decides
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
  }
  hfont_ = font_.Create();
  window_ = CreateWindowExW(ExtraExStyle(), name, L"", WS_CHILD | WS_CLIPSIBLINGS | ExtraStyle(), Left(), Top(),
                            Width(), Height(), ParentWindow(), nullptr, GetModuleHandleW(nullptr), this);
  Register(window_);
  // Placed applies the design's bounds, Enabled and Visible to the new window.
  Placed();
}

void IntrinsicPart::Destroy() {
  if (!window_) return;
  // Unregistering and nulling window_ before DestroyWindow means Window() answers null during
  // destruction. A second call, as from the destructor, returns at the first check.
  Register(nullptr);
  HWND window = std::exchange(window_, nullptr);
  SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  DestroyWindow(window);
}

void IntrinsicPart::SetBackColor(COLORREF colour) {
  backColor_ = colour;
  if (window_) InvalidateRect(window_, nullptr, FALSE);
}

void IntrinsicPart::SetForeColor(COLORREF colour) {
  foreColor_ = colour;
  if (window_) InvalidateRect(window_, nullptr, FALSE);
}

void IntrinsicPart::SetFont(const FontSpec& font) {
  font_ = font;
  hfont_ = font_.Create();
  if (window_) InvalidateRect(window_, nullptr, FALSE);
}

void IntrinsicPart::SetMousePointer(int pointer) {
  mousePointer_ = pointer;
  POINT p;
  // Only when the cursor is over this window: a WM_SETCURSOR sent to it shows the new pointer at
  // once, without waiting for the mouse to move.
  if (window_ && GetCursorPos(&p) && WindowFromPoint(p) == window_)
    SendMessageW(window_, WM_SETCURSOR, reinterpret_cast<WPARAM>(window_), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

void IntrinsicPart::PaintParentBackground(HDC dc) const {
  HWND parent = GetParent(window_);
  POINT origin{0, 0};
  MapWindowPoints(window_, parent, &origin, 1);
  POINT old;
  // E.g. a part at (10, 20) in its parent shifts the viewport by (-10, -20), so the parent's
  // client point (10, 20) lands at this DC's origin. The old origin is restored afterwards.
  OffsetViewportOrgEx(dc, -origin.x, -origin.y, &old);
  SendMessageW(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  SetViewportOrgEx(dc, old.x, old.y, nullptr);
}

void IntrinsicPart::RaiseMouse(const wchar_t* event, UINT message, WPARAM wp, LPARAM lp) {
  // Pressing or releasing names its own button (left 1, right 2, middle 4); a move the
  // first button held.
  short button = (wp & MK_LBUTTON) ? 1 : (wp & MK_RBUTTON) ? 2 : (wp & MK_MBUTTON) ? 4 : 0;
  // E.g. WM_RBUTTONUP while the left button is still held: wp gives 1, and the switch makes it 2.
  switch (message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: button = 1; break;
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: button = 2; break;
    case WM_MBUTTONDOWN: case WM_MBUTTONUP: button = 4; break;
    default: break;
  }
  // wp carries no Alt flag, so Alt comes from the keyboard state. The values are Shift 1, Ctrl 2
  // and Alt 4, added together.
  short shift = ((wp & MK_SHIFT) ? 1 : 0) | ((wp & MK_CONTROL) ? 2 : 0) | (GetKeyState(VK_MENU) < 0 ? 4 : 0);
  VARIANT args[4];  // last first
  V_VT(&args[3]) = VT_I2, V_I2(&args[3]) = button;
  V_VT(&args[2]) = VT_I2, V_I2(&args[2]) = shift;
  // Coordinates are read as signed shorts, so a captured mouse to the left of or above the window
  // gives a negative X or Y.
  V_VT(&args[1]) = VT_R4, V_R4(&args[1]) = static_cast<float>(ToScaleX(static_cast<short>(LOWORD(lp))));
  V_VT(&args[0]) = VT_R4, V_R4(&args[0]) = static_cast<float>(ToScaleY(static_cast<short>(HIWORD(lp))));
  DISPPARAMS params{args, nullptr, 4, 0};
  Owner().Raise(*this, event, params);
}

// KeyDown and KeyUp (KeyCode, Shift), KeyPress (KeyAscii).
void IntrinsicPart::RaiseKey(const wchar_t* event, WPARAM key, bool withShift) {
  short shift = (GetKeyState(VK_SHIFT) < 0 ? 1 : 0) | (GetKeyState(VK_CONTROL) < 0 ? 2 : 0) | (GetKeyState(VK_MENU) < 0 ? 4 : 0);
  VARIANT args[2];  // last first
  V_VT(&args[1]) = VT_I2, V_I2(&args[1]) = static_cast<short>(key);
  V_VT(&args[0]) = VT_I2, V_I2(&args[0]) = shift;
  // Without shift only args[1], the key, is passed, so KeyPress gets one argument.
  DISPPARAMS params{withShift ? args : args + 1, nullptr, withShift ? 2u : 1u, 0};
  Owner().Raise(*this, event, params);
}

LRESULT IntrinsicPart::Handle(UINT message, WPARAM wp, LPARAM lp) {
  switch (message) {
    case WM_ERASEBKGND:
      // Answering 1 marks the background as done and leaves all drawing to Paint.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window_, &ps);
      Paint(dc);
      EndPaint(window_, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(reinterpret_cast<HDC>(wp));
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(lp) == HTCLIENT) {
        HCURSOR cursor = mousePointer_ == 99 && mouseIcon_ ? mouseIcon_
                         : mousePointer_ == 2              ? LoadCursor(nullptr, IDC_CROSS)
                         : mousePointer_ == 3              ? LoadCursor(nullptr, IDC_IBEAM)
                         : mousePointer_ == 11             ? LoadCursor(nullptr, IDC_WAIT)
                                                           : LoadCursor(nullptr, IDC_ARROW);
        SetCursor(cursor);
        return TRUE;
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      // Capture keeps the button-up coming here even when the button is released outside the
      // window, and Click depends on it.
      SetCapture(window_);
      RaiseMouse(L"MouseDown", message, wp, lp);
      return 0;
    case WM_MOUSEMOVE:
      RaiseMouse(L"MouseMove", message, wp, lp);
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      bool captured = GetCapture() == window_;
      if (captured) ReleaseCapture();
      // The window is kept before the MouseUp handler runs, since that handler may destroy it.
      // Click needs the left button, a captured press, a window that still exists with window_
      // set, and a release point inside the client area.
      HWND window = window_;
      RaiseMouse(L"MouseUp", message, wp, lp);
      POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
      RECT client;
      if (message == WM_LBUTTONUP && captured && IsWindow(window) && window_ && GetClientRect(window_, &client) && PtInRect(&client, p))
        Owner().Raise(*this, L"Click");
      return 0;
    }
    case WM_LBUTTONDBLCLK:
      Owner().Raise(*this, L"DblClick");
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
      RaiseKey(message == WM_KEYDOWN ? L"KeyDown" : L"KeyUp", wp, true);
      return 0;
    case WM_CHAR: {
      short keyAscii = 0;
      if (keyAscii_.Read(window_, wp, &keyAscii)) RaiseKey(L"KeyPress", static_cast<WORD>(keyAscii), false);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcW(window_, message, wp, lp);
}

LRESULT CALLBACK IntrinsicPart::WindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  return RouteToObject<IntrinsicPart>(window, message, wp, lp);
}

}  // namespace albrix

/*
 * Implements the command button control on top of DispatchControl: its caption, enabled flag and
 * two colours live in fields that are loaded from and saved to a property bag and are read and
 * written through guarded dispatch accessors. Window messages drive a small press state: mouse
 * capture and a held Space set pressed_, and Click is raised by a release that ends inside the
 * button, by a Space key up, or by Enter or the access key when they apply. Each path that raises
 * an event first checks Interactive, so design mode and a disabled button raise nothing.
 * SetPressed repaints on every change, and Paint draws the rounded gradient face, a border thicker
 * for the default button, the centred caption in the ambient font and a focus rectangle.
 */
#include "vmButton.h"

#include <windowsx.h>

#include "AnsiText.h"
#include "GdiObject.h"
#include "KeyState.h"
#include "OleColor.h"
#include "PublicFunction.h"

namespace albrix {

namespace {

// System colours in OLE_COLOR form, translated only when drawing; they are also what a load falls
// back to when a colour is absent or does not translate.
constexpr OLE_COLOR kButtonFace = 0x8000000F;
constexpr OLE_COLOR kButtonText = 0x80000012;
// Source named in the error raised for a rejected colour; the tests read it back as the
// exception's source.
constexpr wchar_t kSource[] = L"vmButton";
// Width and height of the ellipse that rounds each corner of the face.
constexpr int kCorner = 5;

// Length comes from SysStringLen, so embedded nulls are kept, and a null BSTR becomes an empty
// string.
std::wstring ToText(BSTR value) { return std::wstring(value ? value : L"", SysStringLen(value)); }

void FillGradient(HDC dc, const RECT& r, COLORREF top, COLORREF bottom) {
  // GradientFill wants 16-bit channels, so each 8-bit channel is shifted left by 8: 200 becomes
  // 51200.
  TRIVERTEX v[2] = {{r.left, r.top, COLOR16(GetRValue(top) << 8), COLOR16(GetGValue(top) << 8),
                     COLOR16(GetBValue(top) << 8), 0},
                    {r.right, r.bottom, COLOR16(GetRValue(bottom) << 8), COLOR16(GetGValue(bottom) << 8),
                     COLOR16(GetBValue(bottom) << 8), 0}};
  GRADIENT_RECT gradient{0, 1};
  // One rectangle filled vertically, from top's colour at r.top to bottom's colour at r.bottom.
  GradientFill(dc, v, 2, &gradient, 1, GRADIENT_FILL_RECT_V);
}

}  // namespace

// Uses the first class entry of the library table and a default size of 81 by 25; defaults are set
// at once so a control that is never loaded still has them.
vmButton::vmButton() : DispatchControl(ThisLibrary().classes[0], SIZE{81, 25}) { InitProperties(); }

void vmButton::InitProperties() {
  // SetCaption rather than assignment, so the access key follows the caption.
  SetCaption(L"vmButton");
  enabled_ = true;
  backColor_ = kButtonFace;
  foreColor_ = kButtonText;
}

void vmButton::ReadProperties(IPropertyBag* bag) {
  SetCaption(ReadString(bag, L"Caption", L"vmButton"));
  enabled_ = ReadBool(bag, L"Enabled", true);
  backColor_ = OLE_COLOR(ReadLong(bag, L"BackColor", long(kButtonFace)));
  foreColor_ = OLE_COLOR(ReadLong(bag, L"ForeColor", long(kButtonText)));
  // Saved data comes from outside: a colour that does not translate falls back.
  if (!ValidOleColor(backColor_)) backColor_ = kButtonFace;
  if (!ValidOleColor(foreColor_)) foreColor_ = kButtonText;
  // Without a window, WM_CREATE applies the enabled state once the window is made.
  if (Window()) EnableWindow(Window(), enabled_);
}

void vmButton::WriteProperties(IPropertyBag* bag) {
  WriteString(bag, L"Caption", caption_);
  WriteBool(bag, L"Enabled", enabled_);
  WriteLong(bag, L"BackColor", long(backColor_));
  WriteLong(bag, L"ForeColor", long(foreColor_));
}

// ---- properties

STDMETHODIMP vmButton::get_Caption(BSTR* value) {
  return Guarded([&]() -> HRESULT {
    if (!value) return E_POINTER;
    *value = SysAllocStringLen(caption_.data(), UINT(caption_.size()));
    // A failed allocation leaves *value null and returns E_OUTOFMEMORY.
    return *value ? S_OK : E_OUTOFMEMORY;
  });
}

STDMETHODIMP vmButton::put_Caption(BSTR value) {
  return Guarded([&] {
    // Store's result is kept and returned after the access key is recomputed from whatever
    // caption_ now holds.
    const HRESULT result = Store(caption_, ToText(value), L"Caption");
    SetAccessKeys(CaptionAccessKey(caption_));
    return result;
  });
}

void vmButton::SetCaption(const std::wstring& caption) {
  caption_ = caption;
  SetAccessKeys(CaptionAccessKey(caption_));
}

STDMETHODIMP vmButton::get_Enabled(VARIANT_BOOL* value) { return Give(value, enabled_ ? VARIANT_TRUE : VARIANT_FALSE); }

STDMETHODIMP vmButton::put_Enabled(VARIANT_BOOL value) {
  return Guarded([&]() -> HRESULT {
    // Disabling drops any press in progress, so the face repaints raised.
    if (value == VARIANT_FALSE) SetPressed(false);
    // Here the window follows the value only in run mode; without a window it is applied later at
    // WM_CREATE.
    if (Window() && UserMode()) EnableWindow(Window(), value != VARIANT_FALSE);
    return Store(enabled_, value != VARIANT_FALSE, L"Enabled");
  });
}

STDMETHODIMP vmButton::get_BackColor(OLE_COLOR* value) { return Give(value, backColor_); }

STDMETHODIMP vmButton::put_BackColor(OLE_COLOR value) {
  // A colour that does not translate becomes the dispatch exception the tests check, with kSource
  // as its source.
  return Guarded([&] { return StoreColor(backColor_, value, L"BackColor", kSource); });
}

STDMETHODIMP vmButton::get_ForeColor(OLE_COLOR* value) { return Give(value, foreColor_); }

STDMETHODIMP vmButton::put_ForeColor(OLE_COLOR value) {
  return Guarded([&] { return StoreColor(foreColor_, value, L"ForeColor", kSource); });
}

// ---- input

bool vmButton::Interactive() const { return UserMode() && enabled_; }

// Read from the container on each call, so a change of the ambient takes effect at the next key,
// dialog query or paint.
bool vmButton::IsDefault() const { return AmbientBool(DISPID_AMBIENT_DISPLAYASDEFAULT, false); }

LRESULT vmButton::WindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  switch (message) {
    case WM_CREATE:
      // The properties were read before the window existed.
      if (UserMode()) EnableWindow(window, enabled_);
      return UserControl::WindowProc(window, message, wp, lp);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      OnButtonDown(wp, lp);
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(wp, lp);
      return 0;
    case WM_LBUTTONUP:
      OnButtonUp(wp, lp);
      return 0;
    case WM_CAPTURECHANGED:
      // However capture is lost, mouse tracking ends; the face stays pushed in only while Space is
      // still held.
      tracking_ = false;
      SetPressed(spaceDown_);
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
      OnKey(message, wp);
      return 0;
    case WM_KILLFOCUS:
      spaceDown_ = false;
      // Losing focus cancels a held Space; a mouse press still being tracked keeps its state.
      SetPressed(tracking_ && pressed_);
      return UserControl::WindowProc(window, message, wp, lp);
    case WM_GETDLGCODE:
      return DLGC_BUTTON | (IsDefault() ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    default:
      return UserControl::WindowProc(window, message, wp, lp);
  }
}

// Event arguments: button bits, shift state and the client position in pixels as floats.
void vmButton::RaiseMouse(DISPID id, WPARAM keys, LPARAM position) {
  short button = MouseButtons(keys);
  short shift = ShiftState();
  float x = float(GET_X_LPARAM(position));
  float y = float(GET_Y_LPARAM(position));
  RaiseEvent(id, button, shift, x, y);
}

void vmButton::OnButtonDown(WPARAM keys, LPARAM position) {
  if (!Interactive()) return;
  // Focus first, then capture, so moves and the release outside the window still arrive here;
  // MK_LBUTTON is added so the button argument reports the left button.
  if (GetFocus() != Window()) SetFocus(Window());
  SetCapture(Window());
  tracking_ = true;
  SetPressed(true);
  RaiseMouse(kMouseDown, keys | MK_LBUTTON, position);
}

void vmButton::OnMouseMove(WPARAM keys, LPARAM position) {
  if (!Interactive()) return;
  if (tracking_) {
    RECT client;
    GetClientRect(Window(), &client);
    POINT p{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
    // Pressed follows whether the pointer is inside the client area, so leaving and coming back
    // re-arms the click.
    SetPressed(PtInRect(&client, p) != FALSE);
  }
  RaiseMouse(kMouseMove, keys, position);
}

void vmButton::OnButtonUp(WPARAM keys, LPARAM position) {
  // A release with no tracked press, such as one after capture was lost, does nothing.
  if (!Interactive() || !tracking_) return;
  // The press state at release decides the Click: still pressed means the pointer ended inside.
  bool inside = pressed_;
  tracking_ = false;
  // ReleaseCapture brings WM_CAPTURECHANGED, which finds tracking already off; the press is
  // cleared after it.
  ReleaseCapture();
  SetPressed(false);
  RaiseMouse(kMouseUp, keys | MK_LBUTTON, position);
  if (inside) RaiseEvent(kClick);
}

void vmButton::OnKey(UINT message, WPARAM key) {
  if (!Interactive()) return;
  // A Space press is ignored while the mouse holds a press.
  if (key == VK_SPACE && message == WM_KEYDOWN && !tracking_) {
    spaceDown_ = true;
    SetPressed(true);
  } else if (key == VK_SPACE && message == WM_KEYUP && spaceDown_) {
    spaceDown_ = false;
    SetPressed(false);
    RaiseEvent(kClick);
  } else if (key == VK_RETURN && message == WM_KEYDOWN && IsDefault()) {
    RaiseEvent(kClick);
  }
}

void vmButton::AccessKeyPress(const MSG&) {
  // The access key comes from the container, so the interactive check is repeated here.
  if (Interactive()) RaiseEvent(kClick);
}

bool vmButton::Mnemonic(const MSG& message) {
  // The container hands the default button the Enter key pressed anywhere on its form.
  if (message.message != WM_KEYDOWN || message.wParam != VK_RETURN || !Interactive() || !IsDefault()) return false;
  RaiseEvent(kClick);
  return true;
}

void vmButton::SetPressed(bool pressed) {
  // Repaints only on an actual change, so repeated calls with the same state draw nothing.
  if (pressed_ == pressed) return;
  pressed_ = pressed;
  Refresh();
}

// ---- drawing

void vmButton::Paint(HDC dc, const RECT& bounds) {
  const COLORREF face = TranslateColor(backColor_);
  // Outside the rounded shape the container's ambient back colour shows, defaulting to button
  // face.
  const COLORREF surround = TranslateColor(OLE_COLOR(AmbientLong(DISPID_AMBIENT_BACKCOLOR, long(kButtonFace))));
  {
    GdiObject<HBRUSH> background(CreateSolidBrush(surround));
    FillRect(dc, &bounds, background.get());
  }
  // CreateRoundRectRgn leaves out the right and bottom edges, hence the +1 so the shape covers the
  // whole bounds.
  GdiObject<HRGN> shape(CreateRoundRectRgn(bounds.left, bounds.top, bounds.right + 1, bounds.bottom + 1, kCorner, kCorner));
  // Lit from above: light at the top, a shade darker at the bottom; pressed, the other way.
  const COLORREF light = Mix(face, RGB(255, 255, 255), 70);
  // The same shades feed both gradients: raised runs from light to dark, pressed from sunk to the
  // plain face.
  const COLORREF dark = Mix(face, RGB(0, 0, 0), 10);
  const COLORREF sunk = Mix(face, RGB(0, 0, 0), 16);
  // The DC is saved and restored so the clip to the rounded shape limits only the gradient.
  int saved = SaveDC(dc);
  ExtSelectClipRgn(dc, shape.get(), RGN_AND);
  if (pressed_)
    FillGradient(dc, bounds, sunk, face);
  else
    FillGradient(dc, bounds, light, dark);
  RestoreDC(dc, saved);

  // The default button wears a two-pixel border in the highlight colour.
  const bool isDefault = IsDefault();
  GdiObject<HBRUSH> border(CreateSolidBrush(isDefault ? GetSysColor(COLOR_HIGHLIGHT) : Mix(face, RGB(0, 0, 0), 55)));
  const int borderWidth = isDefault ? 2 : 1;
  // FrameRgn draws inside the shape, 2 pixels wide for the default button, which the tests check
  // at columns 0 and 1.
  FrameRgn(dc, shape.get(), border.get(), borderWidth, borderWidth);

  RECT text = bounds;
  // Pressed, the caption moves 1 pixel right and down with the face.
  if (pressed_) OffsetRect(&text, 1, 1);
  ComRef<IFont> font = AmbientFont();
  HFONT fontHandle = nullptr;
  // Falls back to the stock GUI font when there is no ambient font or it gives no handle.
  if (!font || FAILED(font->get_hFont(&fontHandle))) fontHandle = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  Selection useFont(dc, fontHandle);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, enabled_ ? TranslateColor(foreColor_) : GetSysColor(COLOR_GRAYTEXT));
  // DrawTextA takes narrow text, so the caption is converted with ToAnsi first.
  std::string ansi = ToAnsi(caption_);
  DrawTextA(dc, ansi.c_str(), int(ansi.size()), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);  // "&" underlines the access key

  // The focus rectangle sits 3 pixels inside the bounds and is drawn only while the window has
  // focus.
  if (Window() && GetFocus() == Window()) {
    RECT focus = bounds;
    InflateRect(&focus, -3, -3);
    DrawFocusRect(dc, &focus);
  }
}

}  // namespace albrix

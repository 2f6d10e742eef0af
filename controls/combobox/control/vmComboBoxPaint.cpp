// The closed combo box: frame and button (skinned with the border styles, themed, or the
// classic system drawing), and the text (the editor's, or the current item's in style 2),
// composed in one memory bitmap and copied to the window.
#include "AnsiText.h"
#include "ComboFrame.h"
#include "GdiObject.h"
#include "MemoryDC.h"
#include "PublicFunction.h"
#include "SkinPicture.h"
#include "vmComboBox.h"

namespace albrix {
namespace {

constexpr int kDownButtonSkin = 0;
constexpr long kNormal = 0, kHot = 1, kPressed = 2, kDisabled = 3;
constexpr OLE_COLOR kWindowColour = 0x80000005;
constexpr OLE_COLOR kWindowText = 0x80000008;
constexpr OLE_COLOR kGrayText = 0x80000011;
constexpr OLE_COLOR kHighlight = 0x8000000D;
constexpr OLE_COLOR kHighlightText = 0x8000000E;

}  // namespace

void vmComboBox::RefreshSurface() {
  if (HWND window = Window()) {
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
  } else {
    UserControl::Refresh();  // a host drawing the control through its view is told instead
  }
}

void vmComboBox::DrawComboBox(bool live) {
  HWND window = Window();
  if (!window) {
    UserControl::Refresh();
    return;
  }
  HDC dc = GetDC(window);
  RECT client;
  GetClientRect(window, &client);
  Compose(dc, POINT{0, 0}, SIZE{client.right, client.bottom}, live);
  ReleaseDC(window, dc);
}

// A host drawing the control through its view at run time gets what the window shows;
// in a designer, the resting look.
void vmComboBox::Paint(HDC dc, const RECT& bounds) {
  Compose(dc, POINT{bounds.left, bounds.top}, SIZE{bounds.right - bounds.left, bounds.bottom - bounds.top},
          UserMode() && Window());
}

void vmComboBox::Compose(HDC target, POINT at, SIZE size, bool live) {
  if (size.cx <= 0 || size.cy <= 0) return;
  long state = kNormal;
  if (live) {
    if (!WindowEnabled())
      state = kDisabled;
    else if (pressed_)
      state = kPressed;
    else if (!mouseOutside_)
      state = kHot;
  }
  OLE_COLOR border = borderColor_, back = backColor_, text = textColor_;
  OLE_COLOR highlight = highLightColor_, highlightText = highLightTextColor_;
  if (state == kDisabled) {
    border = disabledBorderColor_;
    back = disabledBackColor_;
    text = theme_ ? kGrayText : disabledTextColor_;
  } else if (theme_) {
    back = kWindowColour;
    text = kWindowText;
    highlight = kHighlight;
    highlightText = kHighlightText;
  }
  const bool focused = state != kDisabled && Focused();

  const GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(target, size.cx, size.cy));
  MemoryDC memory(target);
  if (!bitmap || !memory) return;
  memory.Select(bitmap.get());
  if (const HFONT font = FontHandle()) memory.Select(font);
  SetBkMode(memory.get(), TRANSPARENT);

  RECT textRect = DrawFrame(memory.get(), size, state, TranslateColor(border), TranslateColor(back), focused);
  DrawFieldText(memory.get(), textRect, focused, state, text, highlight, highlightText, back);
  BitBlt(target, at.x, at.y, size.cx, size.cy, memory.get(), 0, 0, SRCCOPY);
}

// Draws the frame and the button and answers the text rectangle.
RECT vmComboBox::DrawFrame(HDC dc, SIZE size, long state, COLORREF border, COLORREF back, bool focused) {
  ComboFrameLook look;
  look.state = state;
  look.button = style_ != kSimpleCombo;
  look.theme = theme_;
  look.borderStyle = borderStyle_;
  look.border = border;
  look.back = back;
  look.hotOrFocused = focused || !mouseOutside_;
  look.strip = BitmapOf(CurrentSkin(kDownButtonSkin));
  look.mask = TranslateColor(maskColor_);
  const ComboFrameParts parts = DrawComboFrame(dc, size, look, Window());
  buttonRect_ = parts.button;
  return parts.text;
}

void vmComboBox::DrawFieldText(HDC dc, RECT textRect, bool focused, long state, OLE_COLOR text, OLE_COLOR highlight,
                          OLE_COLOR highlightText, OLE_COLOR back) {
  if (style_ != kDropDownList) {
    if (!edit_) return;
    edit_->SetSize(Window(), textRect.left, textRect.top, textRect.right, textRect.bottom);
    const bool selection = focused && state != kDisabled;
    edit_->PaintText(dc, static_cast<long>(back), static_cast<long>(text), selection ? static_cast<long>(highlight) : -1,
                     selection ? static_cast<long>(highlightText) : -1);
    return;
  }
  if (focused && !IsOpen()) {
    FillSolid(dc, textRect, highlight);
    InflateRect(&textRect, 1, 1);
    DrawFocusRect(dc, &textRect);
    SetTextColor(dc, TranslateColor(highlightText));
  } else if (!focused) {
    SetTextColor(dc, TranslateColor(text));
  } else {
    SetTextColor(dc, RGB(0, 0, 0));
  }
  InflateRect(&textRect, -4, -1);
  const long index = store_.Caret();
  const std::string ansi = ToAnsi(index >= 0 ? ItemText(index) : std::wstring());
  ::DrawTextA(dc, ansi.c_str(), static_cast<int>(ansi.size()), &textRect, DT_SINGLELINE | DT_VCENTER | DT_WORD_ELLIPSIS);
}

}  // namespace albrix

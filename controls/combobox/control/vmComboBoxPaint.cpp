// The closed combo box: frame and button (skinned with the border styles, themed, or the
// classic system drawing), and the text (the editor's, or the current item's in style 2),
// composed in one memory bitmap and copied to the window.
#include <algorithm>
#include <cmath>

#include "AnsiText.h"
#include "ComboTheme.h"
#include "GdiObject.h"
#include "DrawTransparent.h"
#include "MemoryDC.h"
#include "PublicDrawBorder.h"
#include "PublicFunction.h"
#include "SkinPicture.h"
#include "ThemeAPI.h"
#include "vmComboBox.h"

namespace albrix {
namespace {

constexpr int kDownButtonSkin = 0;
constexpr long kNormal = 0, kHot = 1, kPressed = 2, kDisabled = 3;
constexpr int kThemeButtonPart = 1, kThemeBackgroundPart = 2;
constexpr OLE_COLOR kWindowColour = 0x80000005;
constexpr OLE_COLOR kWindowText = 0x80000008;
constexpr OLE_COLOR kGrayText = 0x80000011;
constexpr OLE_COLOR kHighlight = 0x8000000D;
constexpr OLE_COLOR kHighlightText = 0x8000000E;

// One face cell of the button drawn in three bands: its top and bottom 3 rows as they are,
// the rows between stretched to the button's height.
void DrawFace(HDC dc, const RECT& button, HDC skin, long column, SIZE cell) {
  const long x = column * cell.cx;
  BitBlt(dc, button.left, button.top, cell.cx, 3, skin, x, 0, SRCCOPY);
  StretchBlt(dc, button.left, button.top + 3, cell.cx, button.bottom - button.top - 6, skin, x, 3, cell.cx,
             cell.cy - 6, SRCCOPY);
  BitBlt(dc, button.left, button.bottom - 3, cell.cx, 3, skin, x, cell.cy - 3, SRCCOPY);
}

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

void vmComboBox::Paint(HDC dc, const RECT& bounds) {
  Compose(dc, POINT{bounds.left, bounds.top}, SIZE{bounds.right - bounds.left, bounds.bottom - bounds.top}, false);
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
  const RECT client{0, 0, size.cx, size.cy};
  RECT textRect{3, 3, size.cx - 3, size.cy - 3};
  const bool button = style_ != kSimpleCombo;
  HTHEME theme = theme_ ? ComboTheme::Get(Window()) : nullptr;
  if (theme) {
    ThemeAPI::DrawThemeBackground(theme, dc, kThemeBackgroundPart, state + 1, &client, nullptr);
    buttonRect_ = RECT{size.cx - GetSystemMetrics(SM_CXVSCROLL) - 1, 1, size.cx - 1, size.cy - 1};
    if (button) {
      ThemeAPI::DrawThemeBackground(theme, dc, kThemeButtonPart, state + 1, &buttonRect_, nullptr);
      textRect.right = buttonRect_.left - 1;
    }
    return textRect;
  }
  if (theme_) {
    // No visual style: the classic system drawing.
    FillSolid(dc, client, kWindowColour);
    RECT edge = client;
    DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
    const long e = GetSystemMetrics(SM_CXEDGE);
    buttonRect_ = RECT{size.cx - GetSystemMetrics(SM_CXVSCROLL) - e, e, size.cx - e, size.cy - e};
    if (button) {
      UINT flags = DFCS_SCROLLCOMBOBOX;
      if (state == kPressed) flags |= DFCS_FLAT;
      if (state == kDisabled) flags |= DFCS_INACTIVE;
      RECT face = buttonRect_;
      DrawFrameControl(dc, &face, DFC_SCROLL, flags);
      textRect.right = buttonRect_.left - 1;
    }
    return textRect;
  }
  // Skinned. An unknown border style draws no border; the field keeps its background.
  FillSolid(dc, client, back);
  DrawBorder(dc, client, borderStyle_, border, back, focused || !mouseOutside_);
  IPicture* skin = CurrentSkin(kDownButtonSkin);
  const HBITMAP skinBitmap = BitmapOf(skin);
  const SIZE cell = GetCellSize(skinBitmap, 6, 1);
  const long inset = borderStyle_ == kBorderOffice || borderStyle_ == kBorder3D ? 2 : 1;
  buttonRect_ = RECT{size.cx - cell.cx - inset, inset, size.cx - inset, size.cy - inset};
  if (button && skinBitmap) {
    MemoryDC cells(dc);
    cells.Select(skinBitmap);
    DrawFace(dc, buttonRect_, cells.get(), state, cell);
    const long arrowY = std::lrint((size.cy - cell.cy) / 2.0);
    DrawTransparent(dc, buttonRect_.left, arrowY, cell.cx, cell.cy, cells.get(), (state == kDisabled ? 5 : 4) * cell.cx,
                    0, TranslateColor(maskColor_));
  }
  if (button) textRect.right = buttonRect_.left - 3;
  return textRect;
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

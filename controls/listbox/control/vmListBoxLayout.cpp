// The list box's layout pass and painting: the row geometry, the minimum size, the bar's
// place, and the frame, rows, check marks and bar composed in one memory bitmap.
#include <vssym32.h>

#include <algorithm>

#include "AnsiText.h"
#include "GdiObject.h"
#include "ListBoxSupport.h"
#include "MemoryDC.h"
#include "PublicFunction.h"
#include "SkinPicture.h"
#include "ThemeHandle.h"
#include "vmListBox.h"

namespace albrix {
namespace {

constexpr long kFrame = 1, kRows = 2, kBar = 4;
constexpr int kVSSkin = 0, kCheckBoxSkin = 1;
constexpr long kThemedCheck = 13;  // a themed or classic check box is 13 x 13

constexpr OLE_COLOR kWindowColour = 0x80000005;
constexpr OLE_COLOR kWindowText = 0x80000008;
constexpr OLE_COLOR kGrayText = 0x80000011;
constexpr OLE_COLOR kHighlight = 0x8000000D;
constexpr OLE_COLOR kHighlightText = 0x8000000E;

HFONT FontHandle(IFont* font) {
  HFONT handle = nullptr;
  if (font) font->get_hFont(&handle);
  return handle;
}

}  // namespace

// Text metrics of the control's font, the skin cells and the row height.
vmListBox::Geometry vmListBox::Measure(bool forPainting) const {
  Geometry g;
  if (HWND window = Window()) {
    GetTextHeight(window, g.averageWidth, g.textHeight);
  } else {
    // No window yet: the same metrics from a screen context with the font selected.
    HDC screen = GetDC(nullptr);
    const HFONT font = FontHandle(font_.Font());
    const HGDIOBJ previous = font ? SelectObject(screen, font) : nullptr;
    GetTextHeight(screen, g.averageWidth, g.textHeight);
    if (font) SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
  }
  g.barCell = GetCellSize(BitmapOf(CurrentSkin(kVSSkin)), 4, 4);
  if (style_ == kStyleCheck) {
    g.checkCell = forPainting && theme_ ? SIZE{kThemedCheck, kThemedCheck}
                                        : GetCellSize(BitmapOf(CurrentSkin(kCheckBoxSkin)), 12, 1);
    g.rowHeight = std::max(g.textHeight, g.checkCell.cy) + itemSpace_;
  } else {
    g.rowHeight = g.textHeight + itemSpace_;
  }
  if (g.rowHeight < 1) g.rowHeight = 1;
  return g;
}

// Minimum size, IntegralHeight, the bar's place and LargeChange. A change of size goes
// through the site and comes back through Resize: that second pass finds the size holding.
void vmListBox::LayoutPass() {
  if (layoutDepth_ > 1) return;
  ++layoutDepth_;
  const SIZE size = PixelSize();
  const Geometry g = Measure(false);
  const long minWidth = g.averageWidth + 2 * g.barCell.cx + 6;
  long minHeight = std::max(g.textHeight + itemSpace_ + 6, 2 * g.barCell.cy);
  if (style_ == kStyleCheck) minHeight = std::max(minHeight, g.checkCell.cy + itemSpace_);
  SIZE fitted{std::max(size.cx, minWidth), minHeight};
  if (size.cy > minHeight) fitted.cy = integralHeight_ ? size.cy - (size.cy - 6) % g.rowHeight : size.cy;
  if (fitted.cx != size.cx || fitted.cy != size.cy) SetPixelSize(fitted);
  // The size the resize left (the nested pass has laid it out already): the bar and its
  // page follow it, not the size this pass began with.
  const SIZE laidOut = PixelSize();
  PlaceBar(laidOut, g);
  engine_->SetLargeChange((laidOut.cy - 6) / g.rowHeight - 1);
  ClampTopIndex();
  --layoutDepth_;
}

void vmListBox::PlaceBar(SIZE size, const Geometry& g) {
  if (theme_) {
    engine_->SetSkinHandle(nullptr);
    const SIZE scale = PixelSize();
    engine_->SetClientRect(scale.cx, scale.cy, -2, -2);
  } else {
    engine_->SetSkinHandle(BitmapOf(CurrentSkin(kVSSkin)));
    engine_->SetClientRect(size.cx - g.barCell.cx - 1, 1, size.cx - 1, size.cy - 1);
  }
}

// Paints the window's parts (1 frame, 2 rows, 4 bar and the copy of the whole picture).
void vmListBox::PaintList(long parts) {
  HWND window = Window();
  if (!window) {
    UserControl::Refresh();  // a host drawing the control through its view is told instead
    return;
  }
  HDC dc = GetDC(window);
  RECT client;
  GetClientRect(window, &client);
  Compose(dc, POINT{0, 0}, SIZE{client.right, client.bottom}, parts);
  ReleaseDC(window, dc);
}

void vmListBox::Paint(HDC dc, const RECT& bounds) {
  Compose(dc, POINT{bounds.left, bounds.top}, SIZE{bounds.right - bounds.left, bounds.bottom - bounds.top}, 7);
}

void vmListBox::Compose(HDC target, POINT at, SIZE size, long parts) {
  if (size.cx <= 0 || size.cy <= 0) return;
  const GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(target, size.cx, size.cy));
  MemoryDC memory(target);
  if (!bitmap || !memory) return;
  memory.Select(bitmap.get());
  const bool enabled = WindowEnabled();
  const OLE_COLOR back = theme_ ? kWindowColour : (enabled ? backColor_ : disabledBackColor_);
  const OLE_COLOR frame = enabled ? borderColor_ : disabledBorderColor_;

  DrawBackground(memory.get(), size, parts, back, frame);
  // The bar follows the skin (or the visual style) before the rows measure it.
  if (theme_) {
    engine_->SetSkinHandle(nullptr);
    engine_->SetClientRect(size.cx, size.cy, -2, -2);
  } else if (engine_->SkinHandle() != BitmapOf(CurrentSkin(kVSSkin))) {
    engine_->SetSkinHandle(BitmapOf(CurrentSkin(kVSSkin)));
    LayoutPass();
  }
  if (parts & kRows) {
    DrawRows(memory.get(), size, back, frame);
    if (parts == kRows) {
      const long right = size.cx - engine_->GetWidth() - 3;
      BitBlt(target, at.x + 3, at.y + 2, right - 3, size.cy - 5, memory.get(), 3, 2, SRCCOPY);
      return;
    }
  }
  if (parts & kBar) {
    const long count = store_.ListCount();
    const long largeChange = engine_->LargeChange();
    const bool scrolls = largeChange < count - 1;
    engine_->SetEnabled(enabled && scrolls);
    if (engine_->Enabled()) {
      engine_->SetMax(count - largeChange - 1);
      engine_->DrawControl(ScrollBarEngine::kNormal, ScrollBarEngine::kAllParts, memory.get());
    } else {
      engine_->DrawControl(ScrollBarEngine::kDisabled, ScrollBarEngine::kAllParts, memory.get());
    }
    BitBlt(target, at.x, at.y, size.cx, size.cy, memory.get(), 0, 0, SRCCOPY);
  }
}

void vmListBox::DrawBackground(HDC dc, SIZE size, long parts, OLE_COLOR back, OLE_COLOR frame) {
  const RECT all{0, 0, size.cx, size.cy};
  if (theme_) {
    DrawThemedListBack(dc, all, Window());  // its background is always the window colour
  } else if (parts & kFrame) {
    DrawRectangle(dc, TranslateColor(frame), TranslateColor(back), all);
  } else {
    FillSolid(dc, all, back);
  }
}

void vmListBox::DrawRows(HDC dc, SIZE size, OLE_COLOR back, OLE_COLOR frame) {
  const HFONT font = FontHandle(font_.Font());
  const HGDIOBJ previousFont = font ? SelectObject(dc, font) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  const Geometry g = [&] {
    Geometry measured = Measure(true);
    long average = 0, height = 0;
    if (GetTextHeight(dc, average, height)) {
      measured.textHeight = height;
      measured.rowHeight = std::max(1L, (style_ == kStyleCheck ? std::max(height, measured.checkCell.cy) : height) + itemSpace_);
    }
    return measured;
  }();
  const long barWidth = engine_->GetWidth();
  const long largeChange = engine_->LargeChange();
  long last = store_.ListCount() - topIndex_ - 1;
  GdiObject<HRGN> clip;
  if (largeChange < last) {
    last = largeChange;
    if (!integralHeight_) {
      ++last;
      clip.reset(CreateRectRgn(3, 2, size.cx - barWidth - 3, size.cy - 2));
      SelectClipRgn(dc, clip.get());
    }
  }
  const bool enabled = WindowEnabled();
  const bool focused = Focused();
  const bool check = style_ == kStyleCheck;
  const long caret = store_.Caret();
  const COLORREF mark = TranslateColor(frame);
  const OLE_COLOR text = theme_ ? kWindowText : textColor_;
  const OLE_COLOR highlight = theme_ ? kHighlight : highLightColor_;
  const OLE_COLOR highlightText = theme_ ? kHighlightText : highLightTextColor_;
  const OLE_COLOR disabledText = theme_ ? kGrayText : disabledTextColor_;

  // The visual style's check boxes ("button", opened without a window), once a paint.
  const ThemeHandle buttonTheme(check && theme_ ? OpenCheckBoxTheme() : ThemeHandle());
  RECT row{check ? g.checkCell.cx + 9 : 6, 3, size.cx - barWidth - 6, 3 + g.rowHeight};
  for (long k = 0; k <= last; ++k) {
    const long item = topIndex_ + k;
    const bool selected = store_.IsSelected(item);
    if (check) {
      const RECT checkRect{3, row.top, g.checkCell.cx + 3, row.bottom};
      FillSolid(dc, checkRect, back);
      DrawItemCheck(dc, checkRect, row.top + (g.rowHeight - g.checkCell.cy) / 2, g.checkCell, selected,
                    buttonTheme.get());
    }
    OLE_COLOR colour = disabledText;
    if (enabled) {
      // The check mark, not the highlight, shows a Check item's selected flag.
      const bool highlighted = check ? item == caret : selected;
      const bool markHere = focused && item == caret;
      if (highlighted) {
        DrawSelectedItemBack(dc, row, focusStyle_, highlight, mark, markHere);
        colour = highlightText;
      } else {
        DrawItemBack(dc, row, focusStyle_, back, mark, markHere && !check);
        colour = text;
      }
    }
    std::wstring itemText;
    store_.GetList(item, itemText);
    const std::string ansi = ToAnsi(itemText);
    SetTextColor(dc, TranslateColor(colour));
    RECT textRect = row;
    DrawTextA(dc, ansi.c_str(), static_cast<int>(ansi.size()), &textRect, DT_SINGLELINE | DT_VCENTER | DT_WORD_ELLIPSIS);
    OffsetRect(&row, 0, g.rowHeight);
  }
  if (!integralHeight_) FillSolid(dc, RECT{3, row.top, size.cx - barWidth - 3, size.cy - 3}, back);
  SelectClipRgn(dc, nullptr);
  if (font) SelectObject(dc, previousFont);
}

void vmListBox::DrawItemCheck(HDC dc, const RECT& checkRect, long y, SIZE cell, bool checked,
                              HTHEME buttonTheme) const {
  const bool disabled = !WindowEnabled();
  if (buttonTheme) {
    DrawThemedCheck(dc, checkRect, buttonTheme, checked, disabled);
  } else if (theme_) {
    RECT box{checkRect.left, y, checkRect.right, y + kThemedCheck};
    DrawFrameControl(dc, &box, DFC_BUTTON,
                     DFCS_BUTTONCHECK | DFCS_FLAT | (checked ? DFCS_CHECKED : 0) | (disabled ? DFCS_INACTIVE : 0));
    const GdiObject<HBRUSH> outline(CreateSolidBrush(TranslateColor(kWindowColour)));
    FrameRect(dc, &box, outline.get());
  } else {
    const long column = (checked ? 4 : 0) + (disabled ? 3 : 0);
    DrawTransparent(dc, 3, y, cell.cx, cell.cy, CurrentSkin(kCheckBoxSkin), column * cell.cx, 0,
                    TranslateColor(maskColor_));
  }
}

}  // namespace albrix

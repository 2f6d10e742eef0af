// The combo box's drop-down list: opening it below (or above) the control, drawing its rows
// and its VSBar, hot tracking under the mouse, its presses, auto-scrolling past its edges,
// closing it (accepting or cancelling) and moving the current item from the keys and the
// wheel.
#include <algorithm>
#include <cmath>

#include "AnsiText.h"
#include "ComboSupport.h"
#include "ListBoxSupport.h"
#include "PublicDrawBorder.h"
#include "PublicFunction.h"
#include "Quietly.h"
#include "SkinPicture.h"
#include "vmComboBox.h"

namespace albrix {
namespace {

constexpr int kVSSkin = 1;
constexpr long kFrame = 1, kRows = 2, kBar = 4;
constexpr long kNoPress = 0, kBarPress = 1, kRowsPress = 2;
constexpr OLE_COLOR kWindowColour = 0x80000005;
constexpr OLE_COLOR kWindowFrame = 0x80000006;
constexpr OLE_COLOR kWindowText = 0x80000008;
constexpr OLE_COLOR kHighlight = 0x8000000D;
constexpr OLE_COLOR kHighlightText = 0x8000000E;

bool Contains(const RECT& rect, long x, long y) {
  const POINT p{x, y};
  return PtInRect(&rect, p) != FALSE;
}

}  // namespace

// The height of a row: the text height of one blank in the control's font, plus 2.
long vmComboBox::ItemHeight() const {
  HDC screen = GetDC(nullptr);
  const HFONT font = FontHandle();
  const HGDIOBJ previous = font ? SelectObject(screen, font) : nullptr;
  SIZE blank{0, 0};
  GetTextExtentPoint32A(screen, " ", 1, &blank);
  if (font) SelectObject(screen, previous);
  ReleaseDC(nullptr, screen);
  return std::max(1L, blank.cy + 2);
}

long vmComboBox::ListTop() const { return listBar_ ? listBar_->Value() : 0; }

RECT vmComboBox::ListBarRect() const {
  const SIZE size = list_->Size();
  const long width = listBar_ ? listBar_->GetWidth() : 0;
  return RECT{size.cx - width - 1, 1, size.cx - 1, size.cy - 1};
}

RECT vmComboBox::ListRowsRect() const {
  const SIZE size = list_->Size();
  const long width = listBar_ ? listBar_->GetWidth() : 0;
  return RECT{3, 3, size.cx - width - 3, size.cy - 3};
}

void vmComboBox::ShowDropDown() {
  if (IsOpen() || !Window()) return;
  RaiseEvent(kDropDown);
  // The host's handler may have opened the list or ended the control.
  if (IsOpen() || !Window()) return;
  const long count = store_.ListCount();
  const long shown = std::max(1L, showItemCount_);  // fewer than one row would be no list
  const long h = ItemHeight();
  RECT control;
  GetWindowRect(Window(), &control);
  const SIZE size{control.right - control.left, (count == 0 ? 1 : std::min(count, shown)) * h + 6};
  list_ = std::make_unique<DropDownWindow>(static_cast<DropDownWindow::Owner&>(*this), GetAncestor(Window(), GA_ROOT), FontHandle(), size);
  pressMode_ = kNoPress;
  heardIndex_ = store_.Caret();
  if (count > shown) {
    listBar_ = std::make_unique<VSBar>();
    listBar_->SetOwner(static_cast<IOleObject*>(this));
    listBar_->SetHwnd(list_->Image());
    listBar_->SetBarCopySize(sbTopSize_);
    listBar_->SetLargeChange(shown - 1);
    listBar_->SetMax(count - shown);
    if (theme_) {
      listBar_->SetClientRect(size.cx, size.cy, -1, -1);
    } else {
      const long cellWidth = GetCellSize(BitmapOf(CurrentSkin(kVSSkin)), 4, 4).cx;
      listBar_->SetMaskColor(maskColor_);
      listBar_->SetSkinHandle(BitmapOf(CurrentSkin(kVSSkin)));
      listBar_->SetStretchSkin(sbStretchSkin_);
      listBar_->SetClientRect(size.cx - cellWidth - 1, 1, size.cx - 1, size.cy - 1);
    }
    listBar_->SetEnabled(true);
    listBar_->SetValue(heardIndex_);
    auto redraw = [this](long&) {
      DrawList(kRows);
      RefreshList();
    };
    listBar_->Change = redraw;
    listBar_->Scroll = redraw;
  }
  // Below the control, or above it when the screen ends too soon.
  RECT desktop;
  GetWindowRect(GetDesktopWindow(), &desktop);
  const long y = desktop.bottom - control.bottom < size.cy ? control.top - size.cy - 1 : control.bottom + 1;
  list_->Show(control.left, y);
}

// A press on the control opens the list; the capture passes to it when the button comes up.
void vmComboBox::OpenFromMouse() {
  ShowDropDown();
  if (!IsOpen()) return;
  DrawList(kFrame | kRows | kBar);
  RefreshList();
}

void vmComboBox::CaptureToList() {
  if (IsOpen() && list_->Window()) SetCapture(list_->Window());
}

void vmComboBox::RefreshList() {
  if (IsOpen()) list_->Refresh();
}

// Closes the list without a word: capture, timer, bar and window.
void vmComboBox::DropList() {
  if (!IsOpen()) return;
  if (GetCapture() == list_->Window()) ReleaseCapture();
  SetAutoScroll(false, 0);
  listBar_.reset();
  list_.reset();
  pressMode_ = kNoPress;
}

void vmComboBox::CloseDropDown(bool accept) {
  if (!IsOpen()) return;
  const long heard = heardIndex_;
  DropList();
  if (accept) {
    const long index = store_.Caret();
    if (index >= 0) {
      if (edit_) {
        edit_->SetValue(ItemText(index));
        edit_->SelectAll();
        edit_->UpdateCaret(Window(), 0);
      }
      // Also when the item did not change.
      RaiseSelectedIndexChanged(index);
    }
  } else if (store_.ListCount() > 0) {
    // Back to the item the host last heard of; hot tracking never told it of another.
    store_.SetCurSel(heard);
    if (heard == -1) store_.SetCaret(-1);
  }
  if (Window()) RefreshSurface();
}

void vmComboBox::DrawList(long flags) {
  if (!IsOpen()) return;
  HDC dc = list_->Image();
  const SIZE size = list_->Size();
  if (flags & kFrame) {
    OLE_COLOR pen = kWindowFrame, brush = kWindowColour;
    if (!theme_) {
      const COLORREF border = TranslateColor(borderColor_);
      pen = borderStyle_ == kBorderOffice || borderStyle_ == kBorder3D ? ShadeColor(border, -0.55f) : border;
      brush = backColor_;
    }
    ComboSupport::DrawRectangle(dc, pen, brush, RECT{0, 0, size.cx, size.cy});
  }
  const long h = ItemHeight();
  const RECT rows = ListRowsRect();
  if ((flags & kBar) && listBar_) listBar_->DrawControl(ScrollBarEngine::kNormal, ScrollBarEngine::kAllParts, dc);
  if (!(flags & kRows)) return;
  const OLE_COLOR back = theme_ ? kWindowColour : backColor_;
  const OLE_COLOR text = theme_ ? kWindowText : textColor_;
  const OLE_COLOR highlight = theme_ ? kHighlight : highLightColor_;
  const OLE_COLOR highlightText = theme_ ? kHighlightText : highLightTextColor_;
  FillSolid(dc, RECT{1, 1, rows.right + 2, size.cy - 1}, back);
  const long top = ListTop();
  const long last = std::min(store_.ListCount(), std::max(1L, showItemCount_));
  RECT row{3, 3, rows.right, 3 + h};
  for (long r = 0; r < last; ++r) {
    const long item = top + r;
    if (store_.IsSelected(item)) {
      ComboSupport::DrawSelectBar(dc, row, highlight, TranslateColor(highlightText));
      SetTextColor(dc, TranslateColor(highlightText));
    } else {
      SetTextColor(dc, TranslateColor(text));
    }
    const std::string ansi = ToAnsi(ItemText(item));
    RECT textRect = row;
    ::DrawTextA(dc, ansi.c_str(), static_cast<int>(ansi.size()), &textRect, DT_SINGLELINE | DT_VCENTER | DT_WORD_ELLIPSIS);
    OffsetRect(&row, 0, h);
  }
}

// The item under y becomes current silently: no event, no text.
void vmComboBox::HotTrackItem(long y, long top) {
  SetAutoScroll(false, 0);
  const long item = (y - 3) / ItemHeight() + top;
  if (!store_.Contains(item)) return;
  store_.SetCurSel(item);
  DrawList(kRows);
  RefreshList();
}

void vmComboBox::SetAutoScroll(bool on, long step) {
  if (!on) {
    if (!autoScroll_) return;
    Quietly([&] { autoScroll_->SetEnabled(false); });
    autoScroll_.reset();
    return;
  }
  if (autoScroll_) {
    autoScroll_->SetTag(step);
    return;
  }
  autoScroll_ = XTimer::Create();
  autoScroll_->SetTag(step);
  autoScroll_->SetInterval(25);
  autoScroll_->Tick = [this] {
    const ComRef<IOleObject> keep(this);  // a host handler may release the control
    OnAutoScrollTick();
  };
  autoScroll_->SetEnabled(true);
}

void vmComboBox::OnAutoScrollTick() {
  if (!autoScroll_ || !listBar_) return SetAutoScroll(false, 0);
  const long step = autoScroll_->Tag();
  const long next = listBar_->Value() + step;
  if (step < 0) {
    if (next < 0) return SetAutoScroll(false, 0);
    store_.SetCurSel(next);  // the new first row
  } else {
    if (next > listBar_->Max()) return SetAutoScroll(false, 0);
    store_.SetCurSel(next + listBar_->LargeChange());  // the new last row
  }
  listBar_->SetValue(next);  // its Change redraws the rows
}

void vmComboBox::MoveSelection(long delta, bool select) {
  const long count = store_.ListCount();
  if (count == 0) return;
  if (IsOpen() && listBar_ && !select) {
    listBar_->SetValue(listBar_->Value() + delta);  // the rows scroll, the current item stays
  } else {
    const long index = std::clamp(store_.Caret() + delta, 0L, count - 1);
    SetListIndex(index);
    // The host's handler may have closed the list.
    if (IsOpen()) {
      DrawList(kFrame | kRows | kBar);
      RefreshList();
    }
  }
  if (edit_ && Window()) edit_->UpdateCaret(Window(), 0);
}

// ---- the list window's mouse (it holds the capture: presses outside it arrive here too)

void vmComboBox::ListMouseDown(short button, long x, long y, long keys) {
  const ComRef<vmComboBox> self(this);  // the control lives through the host's handlers
  pressMode_ = kNoPress;
  const SIZE size = list_->Size();
  if (!Contains(RECT{0, 0, size.cx, size.cy}, x, y)) {
    CloseDropDown(false);
    return;
  }
  if (listBar_ && Contains(ListBarRect(), x, y)) {
    pressMode_ = kBarPress;
    listBar_->MouseDown(button, x, y, keys);
    RefreshList();
  } else if (Contains(ListRowsRect(), x, y)) {
    pressMode_ = kRowsPress;
  }
}

void vmComboBox::ListMouseMove(short button, long x, long y) {
  const ComRef<vmComboBox> self(this);
  if (list_->Window()) SetCapture(list_->Window());
  if (store_.ListCount() == 0) return;
  if (listBar_) {
    if (pressMode_ == kBarPress) {
      listBar_->MouseMove(button, x, y);
      RefreshList();
      return;
    }
    if (pressMode_ == kNoPress) {
      if (Contains(ListBarRect(), x, y))
        listBar_->MouseMove(button, x, y);
      else
        listBar_->MouseLeave();
      RefreshList();
    }
  }
  const long height = list_->Size().cy;
  if (Contains(ListRowsRect(), x, y)) {
    HotTrackItem(y, ListTop());
  } else if (pressMode_ == kRowsPress) {
    if (y >= 3 && y < height - 3)
      HotTrackItem(y, ListTop());
    else if (listBar_)
      SetAutoScroll(true, y >= height - 3 ? 1 : -1);
  }
}

void vmComboBox::ListMouseUp(short, long x, long y, bool click) {
  const ComRef<vmComboBox> self(this);
  if (listBar_) {
    if (Contains(ListBarRect(), x, y))
      listBar_->MouseUp(x, y);
    else
      listBar_->MouseLeave();
    RefreshList();
  }
  if (Contains(ListRowsRect(), x, y) && pressMode_ != kBarPress) {
    CloseDropDown(true);
  } else if (pressMode_ == kRowsPress) {
    CloseDropDown(false);
  } else {
    if (list_->Window()) SetCapture(list_->Window());
    pressMode_ = kNoPress;
  }
  if (click && Window()) RaiseEvent(kClick);
}

}  // namespace albrix

// The list box's answers to the mouse and the keyboard: the window's messages,
// the hit rule, the presses of each style, check toggling, drag and range selection with
// auto-scroll, hover tracking, the wheel and the keys.
#include <windowsx.h>

#include <algorithm>

#include "MousePointer.h"
#include "vmListBox.h"

namespace albrix {
namespace {

// A failing step is skipped; the handler goes on with the next.
template <class Step>
void Quietly(Step step) {
  // Every C++ exception, of any type, is caught here, so a step that throws inside a window
  // procedure does not unwind into the system's message dispatch.
  try {
    step();
  } catch (...) {
  }
}

}  // namespace

// Runs ahead of the previous window procedure. Most cases do their work and then fall through to
// CallPrevious at the end. WM_ENABLE calls it first, so the repaint comes after the previous
// procedure has taken the change. WM_PAINT, WM_ERASEBKGND and WM_MOUSEWHEEL return without passing
// the message on.
LRESULT vmListBox::SubclassHandler(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  // x signed: a drag past the left edge is no press in the bar column.
  const long x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
  switch (message) {
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
      engine_->ThemeChanged();
      // 7 is frame, rows and bar together (1 + 2 + 4), drawn after the engine has reloaded its
      // theme data.
      Quietly([&] { PaintList(7); });
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // Focus changes repaint everything because the focus mark on the caret row depends on
      // Focused().
      Quietly([&] { PaintList(7); });
      break;
    case WM_ENABLE: {
      const LRESULT result = CallPrevious(window, message, wp, lp);
      Quietly([&] { PaintList(7); });
      return result;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // PaintList draws through its own GetDC, so BeginPaint and EndPaint are what validate the
      // update region; without them WM_PAINT would keep arriving.
      BeginPaint(window, &ps);
      Quietly([&] { PaintList(7); });
      EndPaint(window, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      // Returning nonzero claims the background as erased; Compose fills the whole area in its
      // memory bitmap instead.
      return 1;
    case WM_MOUSEMOVE:
      Quietly([&] { OnMouseMove(window, wp, x, y); });
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      Quietly([&] { OnButtonDown(wp, x, y, message == WM_LBUTTONDBLCLK); });
      break;
    case WM_LBUTTONUP:
      Quietly([&] {
        // A release in the bar column marks the bar pressed and hands the release to the engine.
        // StopAutoScroll sits outside both Quietly and this test, so every left release ends a
        // drag's auto-scroll.
        if (InBarColumn(x)) {
          barPressed_ = true;
          engine_->MouseUp(x, y);
        }
      });
      StopAutoScroll();
      break;
    case WM_MOUSEWHEEL:
      Quietly([&] { OnWheel(wp); });
      // The wheel is consumed here: returning 0 keeps the previous procedure from acting on it.
      return 0;
    case WM_MOUSELEAVE:
      Quietly([&] { OnMouseLeave(); });
      break;
    default:
      break;
  }
  return CallPrevious(window, message, wp, lp);
}

// When UserMode() is true, every message is first relayed to input_. Key and character messages
// then stop with 0, so Base::WindowProc never sees them. WM_CREATE and WM_NCDESTROY do their
// bookkeeping and still reach the base.
LRESULT vmListBox::WindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  if (message == WM_CREATE) OnCreate(window);
  if (message == WM_NCDESTROY) {
    // Nothing of the control's reaches the window that goes.
    StopAutoScroll();
    engine_->SetHwnd(nullptr);
  }
  if (message == WM_GETFONT) {
    HFONT font = nullptr;
    // The handle comes from the font_ object's IFont, or is null when no font is set. It belongs
    // to that font object.
    if (font_.Font()) font_.Font()->get_hFont(&font);
    return reinterpret_cast<LRESULT>(font);
  }
  if (UserMode()) {
    input_.Relay(window, message, wp, lp);
    switch (message) {
      case WM_KEYDOWN:
      case WM_KEYUP:
      case WM_CHAR:
        return 0;
      case WM_GETDLGCODE:
        // Asking for arrows and characters keeps a dialog from spending those keys on moving
        // between controls.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
      case WM_SETCURSOR:
        // The custom cursor applies only over the client area. When CursorFor yields null, the
        // message falls through to Base::WindowProc.
        if (LOWORD(lp) == HTCLIENT) {
          if (HCURSOR cursor = CursorFor(mousePointer_, mouseIcon_.get())) {
            SetCursor(cursor);
            return TRUE;
          }
        }
        break;
      default:
        break;
    }
  }
  return Base::WindowProc(window, message, wp, lp);
}

void vmListBox::OnCreate(HWND window) {
  // The engine gets the window before LayoutPass, which sizes the control and places the bar
  // against it.
  if (UserMode()) EnableWindow(window, enabled_);
  engine_->SetHwnd(window);
  LayoutPass();
}

// ---- the hit rule

bool vmListBox::InBarColumn(long x) const { return x >= PixelSize().cx - 1 - engine_->GetWidth(); }

// Rows start 3 pixels below the top. With rowHeight 16, topIndex_ 5 and y = 40, (40 - 3) / 16 = 2
// gives item 7. Division truncates toward zero, so y from 0 to 2 still maps to topIndex_. Past the
// last row the result exceeds ListCount, which callers test.
long vmListBox::ItemAt(long y) const { return (y - 3) / Measure(true).rowHeight + topIndex_; }

// ---- the mouse

void vmListBox::OnMouseMove(HWND window, WPARAM wp, long x, long y) {
  // TrackMouseEvent asks for one WM_MOUSELEAVE. tracking_ limits that request and the MouseInto
  // event to the first move after each leave; OnMouseLeave clears it.
  if (!tracking_) {
    tracking_ = true;
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
    TrackMouseEvent(&track);
    RaiseEvent(kMouseInto);
  }
  const bool left = (wp & MK_LBUTTON) != 0;
  // barPressed_ records that the engine has the mouse. A drag that began in the bar keeps feeding
  // the engine after leaving the column, and a plain move off the bar sends MouseLeave once.
  if (InBarColumn(x)) {
    barPressed_ = true;
    engine_->MouseMove(left ? 1 : 0, x, y);
  } else if (left) {
    if (barPressed_)
      engine_->MouseMove(1, x, y);  // a thumb drag goes on outside the bar
    else
      DragSelect(y);
  } else {
    if (barPressed_) {
      engine_->MouseLeave();
      barPressed_ = false;
    }
    // Hover items are worked out only when getHoverItem_ is set and the left button is up.
    if (getHoverItem_) HoverTrack(y);
  }
}

void vmListBox::OnButtonDown(WPARAM wp, long x, long y, bool doubleClick) {
  if (InBarColumn(x)) {
    barPressed_ = true;
    engine_->MouseDown(1, x, y, LOWORD(wp));
    return;
  }
  // ItemAt may give a row outside the list; ItemPress drops those.
  ItemPress(ItemAt(y), wp, x, doubleClick);
}

void vmListBox::OnWheel(WPARAM wp) {
  // The bar is disabled when all rows fit, and then the wheel does nothing.
  if (!engine_->Enabled()) return;
  // One row a message, whatever the size of the turn.
  const short delta = static_cast<short>(HIWORD(wp));
  // Any positive delta, 120 or 240, lowers Value by exactly one; any negative delta raises it by
  // one.
  engine_->SetValue(engine_->Value() + (delta > 0 ? -1 : 1));
}

void vmListBox::OnMouseLeave() {
  if (barPressed_) {
    engine_->MouseLeave();
    barPressed_ = false;
  }
  tracking_ = false;
  RaiseEvent(kMouseLeave);
}

// In the Check style the selected flag is the check mark, so this flips IsSelected for the item
// and then raises ItemCheck with its index.
void vmListBox::ToggleCheck(long item) {
  put_Selected(item, store_.IsSelected(item) ? VARIANT_FALSE : VARIANT_TRUE);
  RaiseEvent(kItemCheck, item);
}

void vmListBox::ItemPress(long item, WPARAM keys, long x, bool doubleClick) {
  // changed is taken before any caret move. Click therefore fires only for a press on a row other
  // than the caret; a double click raises ItemDBClick instead.
  const bool changed = item != store_.Caret();
  // Presses outside the list return without a repaint or an event.
  if (item < 0 || item >= store_.ListCount()) return;
  switch (style_) {
    case kStyleStand:
      put_Selected(item, VARIANT_TRUE);
      break;
    case kStyleCheck: {
      // x from 0 to checkCell.cx + 6 counts as the box; a 13-pixel cell takes x up to 19.
      const bool checkPart = x <= Measure(true).checkCell.cx + 6;
      // A press on the text of a new row only moves the caret. A press on the box, or on the text
      // of the caret row, toggles the check.
      if (!checkPart && changed) {
        store_.SetCaret(item);
      } else {
        ToggleCheck(item);
        if (changed) store_.SetCaret(item);
      }
      break;
    }
    // For every other style, a plain press selects only the item and makes it the anchor, shift
    // extends from the caret, and control flips one item. Shift and control together change no
    // selection but still repaint and raise events.
    default: {
      const bool shift = (keys & MK_SHIFT) != 0, control = (keys & MK_CONTROL) != 0;
      if (!shift && !control) {
        store_.SetSel(false, -1);
        store_.SetSel(true, item);
        anchor_ = item;
      } else if (shift && !control) {
        const long caret = store_.Caret();
        // The caret row itself is left as it is. With caret 4, item 8 selects 5 to 8, and item 1
        // selects 1 to 3.
        if (item < caret)
          store_.SetSelRange(true, item, caret - 1);
        else
          store_.SetSelRange(true, caret + 1, item);
        store_.SetCaret(item);
      } else if (control && !shift) {
        store_.SetSel(!store_.IsSelected(item), item);
        store_.SetCaret(item);
        anchor_ = item;
      }
      break;
    }
  }
  // 2 redraws only the rows area, which Compose copies without the frame or the bar.
  PaintList(2);
  if (doubleClick)
    RaiseEvent(kItemDBClick, item);
  else if (changed)
    RaiseEvent(kItemClick, item);
}

// When y is 2 or less, or within 2 pixels of the bottom, the drag goes to the auto-scroll timer
// with step -1 or 1. This happens only while the bar is enabled. Inside that band the timer stops
// and the row under the pointer is taken.
void vmListBox::DragSelect(long y) {
  const long height = PixelSize().cy;
  if (y <= 2) {
    if (engine_->Enabled()) StartAutoScroll(-1);
  } else if (y > height - 3) {
    if (engine_->Enabled()) StartAutoScroll(1);
  } else {
    StopAutoScroll();
    const long item = ItemAt(y);
    // Here y is above 2, so ItemAt gives at least topIndex_; only rows past the end need the test.
    if (item >= store_.ListCount()) return;
    const long caret = store_.Caret();
    if (style_ == kStyleMultipleSelect) {
      RangeSelect(item);
    } else {
      if (item == caret) return;
      if (style_ == kStyleStand)
        put_Selected(item, VARIANT_TRUE);
      else
        store_.SetCaret(item);
    }
  }
  PaintList(2);
}

// Moves the caret end of the selected block toward item. With 3 to 6 selected and caret 3, item 1
// selects 1 to 6, and item 5 deselects 3 to 4, leaving 5 to 6. With caret 6, item 4 deselects 5 to
// 6, and item 8 selects 6 to 8.
void vmListBox::RangeSelect(long item) {
  const long caret = store_.Caret();
  const std::vector<long> selected = store_.SelectedItems();
  // With nothing selected, a drag changes nothing, not even the caret.
  if (selected.empty()) return;
  if (selected.size() == 1) {
    // With one row selected, the item is just added beside it.
    if (caret != item) store_.SetSel(true, item);
  } else {
    const long first = selected.front(), last = selected.back();
    if (caret == first) {
      if (item < caret)
        store_.SetSelRange(true, item, last);
      else if (item > caret)
        store_.SetSelRange(false, caret, item - 1);
    } else {
      if (item < caret)
        store_.SetSelRange(false, item + 1, caret);
      else if (item > caret)
        store_.SetSelRange(true, caret, item);
    }
  }
  store_.SetCaret(item);
}

// A running timer only gets the new direction in its tag. Otherwise a 10 ms timer is made, and its
// ticks call OnAutoScrollTick until StopAutoScroll drops it.
void vmListBox::StartAutoScroll(long step) {
  if (autoScroll_) {
    autoScroll_->SetTag(step);
    return;
  }
  autoScroll_ = XTimer::Create();
  autoScroll_->SetTag(step);
  autoScroll_->SetInterval(10);
  autoScroll_->Tick = [this] {
    const ComRef<IOleObject> keep(this);  // a host handler may release the control
    OnAutoScrollTick();
  };
  autoScroll_->SetEnabled(true);
}

void vmListBox::StopAutoScroll() {
  if (!autoScroll_) return;
  // Disabling may throw; the timer is released either way.
  Quietly([&] { autoScroll_->SetEnabled(false); });
  autoScroll_.reset();
}

// Each tick moves Value one row in the tag's direction and selects the row that comes into view.
// Going up, that is the new top row; going down, it is next + LargeChange. With Value 10,
// LargeChange 7 and step 1, row 18 is selected, then Value becomes 11.
void vmListBox::OnAutoScrollTick() {
  const long step = autoScroll_->Tag();
  const long next = engine_->Value() + step;
  if (step < 0) {
    // The timer is destroyed inside its own tick; nothing after this reads autoScroll_.
    if (next < 0) return StopAutoScroll();
    SelectRow(next);
  } else {
    if (next > engine_->Max()) return StopAutoScroll();
    SelectRow(next + engine_->LargeChange());  // the last fully visible row after the step
  }
  engine_->SetValue(next);
}

// Stand sets the current selection, Check only moves the caret, and the other styles extend
// through RangeSelect.
void vmListBox::SelectRow(long row) {
  if (style_ == kStyleStand)
    store_.SetCurSel(row);
  else if (style_ == kStyleCheck)
    store_.SetCaret(row);
  else
    RangeSelect(row);
}

// Rows count only strictly inside the 3-pixel borders. A point on a border or past the last item
// reports -1. The event fires only when the result differs from lastHover_.
void vmListBox::HoverTrack(long y) {
  long item = -1;
  if (y > 3 && y < PixelSize().cy - 3) {
    item = ItemAt(y);
    if (item >= store_.ListCount()) item = -1;
  }
  if (item == lastHover_) return;
  lastHover_ = item;
  RaiseEvent(kMouseHoverItem, item);
}

// ---- the keyboard

void vmListBox::HandleKey(short keyCode, short shift) {
  // In the Check style, Space toggles the caret item, or item 0 when there is no caret; in other
  // styles it does nothing. The other keys pick a target row. In multiple-select the selection is
  // then reset to the target or moved from anchor_, and every style ends by setting ListIndex.
  const long count = store_.ListCount();
  const long caret = store_.Caret();
  if (keyCode == VK_SPACE) {
    if (style_ == kStyleCheck && count > 0) ToggleCheck(caret == -1 ? 0 : caret);
    return;
  }
  if (count == 0) return;
  const long largeChange = engine_->LargeChange();
  // Bit value 1 is the extend flag. Home and End need shift to be exactly 1, so with another bit
  // also set they move without extending.
  bool extend = (shift & 1) != 0;
  long target;
  switch (keyCode) {
    case VK_LEFT:
    case VK_UP:
      // Up at row 0 stops only when row 0 is already selected; otherwise it selects row 0. A caret
      // of -1 goes to 0 as well.
      if (caret == 0 && store_.IsSelected(0)) return;
      target = caret > 0 ? caret - 1 : 0;
      break;
    case VK_RIGHT:
    case VK_DOWN:
      // Down with no caret targets row 0. At caret 0 it goes to 1 only when row 0 is selected or
      // the style is Check, so the first Down in a fresh list takes row 0.
      if (caret == count - 1) return;
      if (caret >= 1)
        target = caret + 1;
      else if (caret == 0)
        target = store_.IsSelected(0) || style_ == kStyleCheck ? 1 : 0;
      else
        target = 0;
      break;
    case VK_PRIOR:
      target = std::max(0L, caret - largeChange);
      break;
    case VK_NEXT:
      target = std::min(count - 1, caret + largeChange);
      break;
    case VK_HOME:
      target = 0;
      extend = shift == 1;
      break;
    case VK_END:
      target = count - 1;
      extend = shift == 1;
      break;
    default:
      return;
  }
  if (style_ == kStyleMultipleSelect) {
    // Without extension, the selection collapses to the target, which becomes the new anchor.
    if (!extend) {
      store_.SetSel(false, -1);
      store_.SetSel(true, target);
      anchor_ = target;
    } else {
      switch (keyCode) {
        case VK_LEFT:
        case VK_UP:
          // With anchor 5 and caret 7, Up to 6 deselects row 7. Above the anchor, target to anchor
          // is selected.
          if (target < anchor_)
            store_.SetSelRange(true, target, anchor_);
          else
            store_.SetSelRange(false, target + 1, caret);
          break;
        case VK_RIGHT:
        case VK_DOWN:
          // Mirrors Up: with anchor 5 and caret 3, Down to 4 deselects row 3.
          if (anchor_ < target)
            store_.SetSelRange(true, caret, target);
          else
            store_.SetSelRange(false, caret, target - 1);
          break;
        case VK_PRIOR:
          // With anchor 5 and caret 8, a jump to 1 selects 1 to 5 and deselects 6 to 8.
          if (target >= anchor_) {
            store_.SetSelRange(false, target + 1, caret);
          } else {
            store_.SetSelRange(true, target, anchor_);
            store_.SetSelRange(false, anchor_ + 1, caret);
          }
          break;
        case VK_NEXT:
          // With anchor 5 and caret 2, a jump to 9 deselects 2 to 4 and selects 5 to 9.
          if (target < anchor_) {
            store_.SetSelRange(false, caret, target - 1);
          } else {
            store_.SetSelRange(false, caret, anchor_ - 1);
            store_.SetSelRange(true, anchor_, target);
          }
          break;
        case VK_HOME:
          // Home selects 0 to the caret and End selects the caret to the last row, adding to
          // whatever is already selected.
          store_.SetSelRange(true, 0, caret);
          break;
        default:  // VK_END
          store_.SetSelRange(true, caret, count - 1);
          break;
      }
    }
  }
  put_ListIndex(target);
}

// ---- the relayed events

void vmListBox::SurfaceKeyDown(short& keyCode, short& shift) {
  // The host's KeyDown handler may rewrite keyCode or shift through the references. Setting
  // keyCode to 0 there makes HandleKey take no action.
  RaiseEvent(kKeyDown, keyCode, shift);
  // The key as the host's handler left it.
  Quietly([&] { HandleKey(keyCode, shift); });
}

// The remaining relayed events only pass their by-reference arguments to the host's handlers.
void vmListBox::SurfaceKeyPress(short& keyAscii) { RaiseEvent(kKeyPress, keyAscii); }
void vmListBox::SurfaceKeyUp(short& keyCode, short& shift) { RaiseEvent(kKeyUp, keyCode, shift); }
void vmListBox::SurfaceMouseDown(short& button, short& shift, float& x, float& y) {
  RaiseEvent(kMouseDown, button, shift, x, y);
}
void vmListBox::SurfaceMouseMove(short& button, short& shift, float& x, float& y) {
  RaiseEvent(kMouseMove, button, shift, x, y);
}
void vmListBox::SurfaceMouseUp(short& button, short& shift, float& x, float& y) {
  RaiseEvent(kMouseUp, button, shift, x, y);
}
void vmListBox::SurfaceClick() { RaiseEvent(kClick); }
void vmListBox::SurfaceDblClick() { RaiseEvent(kDblClick); }

}  // namespace albrix

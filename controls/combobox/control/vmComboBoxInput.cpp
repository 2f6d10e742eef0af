// The combo box's answers to its window's messages: painting, focus, hover, the mouse on the
// field and its button, the keys (the list keys first, then the editor) and the characters
// typed into the editor.
#include <windowsx.h>

#include "AnsiText.h"
#include "ComboTheme.h"
#include "KeyState.h"
#include "MousePointer.h"
#include "Quietly.h"
#include "vmComboBox.h"

namespace albrix {

LRESULT vmComboBox::SubclassHandler(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  switch (message) {
    case WM_SETFOCUS:
      // Focused by the keyboard too, the control is the active object: the host hands it its
      // keys (Enter and Esc of an open list) before the form's own.
      if (!UIActive()) Quietly([&] { UIActivate(); });
      Quietly([&] {
        if (edit_) {
          edit_->SelectAll();
          edit_->UpdateCaret(window, 0);
        }
        DrawComboBox(true);
      });
      break;
    case WM_KILLFOCUS:
      HideCaret(window);
      pressed_ = false;
      // The list does not outlive the focus.
      Quietly([&] { CloseDropDown(false); });
      Quietly([&] { DrawComboBox(true); });
      break;
    case WM_ENABLE: {
      // A disabled control keeps no list open.
      if (!wp) Quietly([&] { CloseDropDown(false); });
      const LRESULT result = CallPrevious(window, message, wp, lp);
      Quietly([&] { DrawComboBox(true); });
      return result;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(window, &ps);
      Quietly([&] { DrawComboBox(true); });
      EndPaint(window, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
      ComboTheme::Close();
      Quietly([&] { DrawComboBox(true); });
      break;
    case WM_MOUSEMOVE:
      Quietly([&] { OnMouseMove(window); });
      break;
    case WM_MOUSELEAVE:
      mouseOutside_ = true;
      Quietly([&] {
        DrawComboBox(true);
        RaiseEvent(kMouseLeave);
      });
      break;
    case WM_LBUTTONDOWN:
      pressed_ = true;
      Quietly([&] { DrawComboBox(true); });
      return CallPrevious(window, message, wp, lp);
    case WM_LBUTTONUP:
      pressed_ = false;
      Quietly([&] { DrawComboBox(true); });
      break;
    case WM_MOUSEWHEEL:
      Quietly([&] { MoveSelection(static_cast<short>(HIWORD(wp)) > 0 ? -1 : 1, false); });
      break;
    default:
      break;
  }
  return CallPrevious(window, message, wp, lp);
}

// The font answer serves the editor's measuring.
LRESULT vmComboBox::WindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  if (message == WM_CREATE) OnCreate(window);
  if (message == WM_NCDESTROY) DropList();  // the list does not outlive the window
  if (message == WM_GETFONT) return reinterpret_cast<LRESULT>(FontHandle());
  if (UserMode()) {
    switch (message) {
      case WM_SYSKEYDOWN: {
        // Alt with a key: KeyDown with Alt in the shift state (Alt+Down opens the list).
        short code = static_cast<short>(wp), shift = ShiftState() | 4;
        SurfaceKeyDown(code, shift);
        if (wp == VK_DOWN || wp == VK_UP) return 0;
        break;
      }
      case WM_KEYDOWN:
      case WM_KEYUP:
      case WM_CHAR:
        input_.Relay(window, message, wp, lp);
        return 0;
      case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
      case WM_SETCURSOR:
        if (pointer_.SetCursorFor(lp)) return TRUE;
        break;
      default:
        input_.Relay(window, message, wp, lp);
        break;
    }
  }
  return Base::WindowProc(window, message, wp, lp);
}

void vmComboBox::OnCreate(HWND window) {
  if (UserMode()) EnableWindow(window, enabled_);
}

STDMETHODIMP vmComboBox::TranslateAccelerator(LPMSG message) {
  // While the list is open Enter and Esc are its own, not the form's default or cancel button's.
  if (!message || !IsOpen() || message->hwnd != Window() || message->message != WM_KEYDOWN ||
      (message->wParam != VK_RETURN && message->wParam != VK_ESCAPE))
    return S_FALSE;
  TranslateMessage(message);
  DispatchMessageW(message);
  return S_OK;
}

// ---- the mouse

void vmComboBox::OnMouseMove(HWND window) {
  if (!mouseOutside_) return;
  mouseOutside_ = false;
  TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
  TrackMouseEvent(&track);
  DrawComboBox(true);
  RaiseEvent(kMouseInto);
}

bool vmComboBox::InButton(long x, long y) const {
  const POINT p{x, y};
  return PtInRect(&buttonRect_, p) != FALSE;
}

void vmComboBox::SurfaceMouseDown(short& button, short&, float& x, float& y) {
  const long px = static_cast<long>(x), py = static_cast<long>(y);
  if (style_ == kDropDownList || (style_ == kDropDownCombo && button == 1 && InButton(px, py))) {
    OpenFromMouse();
    return;
  }
  if (button != 1 || !edit_) return;
  edit_->MouseLBClick(Window(), px);
  RedrawEditor();
}

void vmComboBox::SurfaceMouseMove(short& button, short&, float& x, float& y) {
  const long px = static_cast<long>(x), py = static_cast<long>(y);
  if (button != 1 || !edit_ || InButton(px, py)) return;
  edit_->MouseSelectText(Window(), px);
  RedrawEditor();
}

void vmComboBox::SurfaceMouseUp(short& button, short& shift, float& x, float& y) {
  RaiseEvent(kMouseUp, button, shift, x, y);
  // The relay has let the capture go already; the open list takes it now.
  if (IsOpen()) CaptureToList();
}

void vmComboBox::SurfaceClick() { RaiseEvent(kClick); }
void vmComboBox::SurfaceDblClick() { RaiseEvent(kDblClick); }

void vmComboBox::RedrawEditor() {
  HideCaret(Window());
  DrawComboBox(true);
  if (edit_) edit_->UpdateCaret(Window(), 0);
}

// ---- the keys

void vmComboBox::SurfaceKeyDown(short& keyCode, short& shift) {
  RaiseEvent(kKeyDown, keyCode, shift);
  // The key as the host's handler left it.
  if (Window()) Quietly([&] { HandleKey(keyCode, shift); });
}

void vmComboBox::SurfaceKeyUp(short& keyCode, short& shift) { RaiseEvent(kKeyUp, keyCode, shift); }

void vmComboBox::HandleKey(short keyCode, short shift) {
  switch (keyCode) {
    case VK_ESCAPE:
      if (IsOpen()) CloseDropDown(false);
      break;
    case VK_RETURN:
      if (IsOpen()) CloseDropDown(true);
      break;
    case VK_DOWN:
      if (shift != 4) {
        MoveSelection(1, true);
        return;
      }
      if (!IsOpen()) {
        ShowDropDown();
        if (IsOpen()) {
          DrawList(7);
          RefreshList();
          CaptureToList();
        }
        return;
      }
      break;
    case VK_UP:
      MoveSelection(-1, true);
      return;
    case VK_NEXT:
      MoveSelection(showItemCount_ - 1, true);
      break;
    case VK_PRIOR:
      MoveSelection(1 - showItemCount_, true);
      break;
    case VK_HOME:
      MoveSelection(-store_.Caret(), true);
      break;
    case VK_END:
      MoveSelection(store_.ListCount(), true);
      break;
    default:
      break;
  }
  if (Window()) RouteKeyToEditor(keyCode, shift);
}

void vmComboBox::RouteKeyToEditor(short keyCode, short shift) {
  if (!edit_) return;
  if (keyCode == VK_DELETE || keyCode == VK_BACK) {
    if (edit_->DeleteText(keyCode)) RedrawEditor();
    return;
  }
  const long flags = edit_->KeyDown(keyCode, shift);
  if (flags & (Edit::kCaretMoved | Edit::kTextChanged)) {
    HideCaret(Window());
    DrawComboBox(true);
  }
  if ((flags & Edit::kCaretMoved) && edit_) edit_->UpdateCaret(Window(), 0);
}

// KeyPress comes first; what the handler leaves is typed into the editor when it is one
// character: 32 to 255, or a double-byte character of the code page.
void vmComboBox::SurfaceKeyPress(short& keyAscii) {
  RaiseEvent(kKeyPress, keyAscii);
  if (!edit_ || !Window() || !IsTypeableCode(keyAscii)) return;
  Quietly([&] {
    if (edit_->UpdateInputText(keyAscii)) RedrawEditor();
  });
}

// The editor's text changed: the matching rule, then Change.
void vmComboBox::OnEditChange(bool& delText) {
  if (!delText && edit_) {
    if (matching_ == kMatchFill) {
      const long index = store_.FindItem(edit_->Value(), false, -1);
      const long caret = edit_->SelStart();
      if (index >= 0) {
        edit_->SetValue(ItemText(index));
        edit_->SetSelStart(caret);
        edit_->SetSelLength(static_cast<long>(edit_->Value().size()) - caret);
        edit_->UpdateCaret(Window(), edit_->SelStart());
      }
    } else if (matching_ == kMatchShowList) {
      const long index = store_.FindItem(edit_->Value(), false, -1);
      if (index < 0) {
        if (IsOpen()) CloseDropDown(false);
      } else {
        if (!IsOpen()) {
          ShowDropDown();
          if (IsOpen()) CaptureToList();
        }
        if (IsOpen()) {
          store_.SetCurSel(index);
          DrawList(7);
          RefreshList();
        }
      }
    }
  }
  RaiseEvent(kChange);
}

}  // namespace albrix

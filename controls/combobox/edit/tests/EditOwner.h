#pragma once
// A plain window of the test's thread that owns an editor the way the combo box does: it
// answers WM_GETFONT with a known font and gives the editor its text rectangle.
#include <windows.h>

#include <string>

#include "Edit.h"
#include "GdiObject.h"

namespace albrix::test {

class EditOwner {
 public:
  static constexpr int kWidth = 200;
  static constexpr int kHeight = 24;
  static constexpr const wchar_t* kClassName = L"EditOwnerTestWindow";

  EditOwner() : font_(CreateFontW(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"宋体")) {
    static const ATOM atom = [] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = Procedure;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.lpszClassName = kClassName;
      return RegisterClassW(&wc);
    }();
    (void)atom;
    window_ = CreateWindowExW(0, kClassName, L"", WS_POPUP, 0, 0, kWidth, kHeight, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(font_.get()));
  }
  EditOwner(const EditOwner&) = delete;
  EditOwner& operator=(const EditOwner&) = delete;
  ~EditOwner() { DestroyWindow(window_); }

  HWND window() const { return window_; }
  HFONT font() const { return font_.get(); }

  TEXTMETRICW Metrics() const {
    HDC dc = GetDC(window_);
    const HGDIOBJ previous = SelectObject(dc, font_.get());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(window_, dc);
    return metrics;
  }
  long AverageWidth() const { return Metrics().tmAveCharWidth; }

  // The width of ANSI bytes in the owner's font, as the editor measures them.
  long Extent(const std::string& bytes) const {
    HDC dc = GetDC(window_);
    const HGDIOBJ previous = SelectObject(dc, font_.get());
    SIZE size{};
    GetTextExtentPoint32A(dc, bytes.data(), static_cast<int>(bytes.size()), &size);
    SelectObject(dc, previous);
    ReleaseDC(window_, dc);
    return size.cx;
  }

  // Gives the editor a text rectangle from x = 3 that holds `capacity` bytes.
  void Size(Edit& edit, long capacity) const {
    edit.SetSize(window_, 3, 3, 3 + capacity * AverageWidth(), kHeight - 3);
  }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wp, LPARAM lp) {
    if (message == WM_GETFONT) return GetWindowLongPtrW(window, GWLP_USERDATA);
    return DefWindowProcW(window, message, wp, lp);
  }

  GdiObject<HFONT> font_;
  HWND window_ = nullptr;
};

// Puts the caret at `caret` and selects from `start` for `length` characters.
inline void Place(Edit& edit, HWND owner, long caret, long start, long length) {
  edit.UpdateCaret(owner, caret - edit.Caret());
  edit.SetSelStart(start);
  edit.SetSelLength(length);
}

// Puts the editor into a known state: `text`, the caret and the selection as Place does.
inline void Prepare(Edit& edit, HWND owner, const std::wstring& text, long caret, long start, long length) {
  edit.SetValue(text);
  Place(edit, owner, caret, start, length);
}

}  // namespace albrix::test

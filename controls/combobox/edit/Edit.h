#pragma once
// The combo box's single-line text editor. There is no edit window: the owner draws its
// own window and hands the editor its keys, characters and mouse positions; the editor keeps
// the text, the caret and the selection, draws the visible text into a surface the owner
// gives it and places the system caret in the owner's window.
//
// Positions count characters (0 before the first one); what fits on screen counts bytes of
// the system's ANSI code page (a double-byte character takes 2), each byte one average
// character width of the owner's font.
#include <windows.h>

#include <functional>
#include <string>

namespace albrix {

class Edit {
 public:
  static constexpr long kMaxLength = 65535;
  // What KeyDown asks the owner to redraw (bits).
  static constexpr long kCaretMoved = 1;
  static constexpr long kTextChanged = 2;

  // Raised after every change of the text; `delText` is true when a deletion made it.
  using ChangeHandler = std::function<void(bool& delText)>;
  void OnChange(ChangeHandler handler) { change_ = std::move(handler); }

  std::wstring SelText() const;
  void SetSelText(const std::wstring& text);
  long SelLength() const { return end_ - start_; }
  // Clamped to start ... text length.
  void SetSelLength(long length);
  long SelStart() const { return start_; }
  // Clamped to 0 ... text length; the selection end follows a start moved past it.
  void SetSelStart(long start);
  const std::wstring& Value() const { return text_; }
  // The whole text, without a Change; caret and selection go to its end.
  void SetValue(const std::wstring& text);

  // Caret and clipboard keys; answers the redraw bits.
  long KeyDown(short keyCode, short shift);
  // Caret to the character under x, selection collapsed; answers the redraw bits.
  long MouseLBClick(HWND window, long x);
  // Extends the selection from the last click to x, scrolling at the text edges.
  void MouseSelectText(HWND window, long x);
  // Draws the visible text, the selection in its colours unless both are -1.
  void PaintText(HDC dc, long backColor, long textColor, long selBackColor, long selTextColor);
  // The text rectangle in the window's client pixels; the capacity follows its font.
  void SetSize(HWND window, long x1, long y1, long x2, long y2);
  // Moves the caret by `add` characters and shows the system caret there while the window
  // has the focus.
  void UpdateCaret(HWND window, long add);
  // Types the character of ANSI code `code` (a double-byte code gives one character);
  // true when the text or the caret moved.
  bool UpdateInputText(short code);
  // Backspace (8) or Delete (46); true when something was deleted.
  bool DeleteText(short code);
  void SelectAll();

  long Caret() const { return caret_; }
  long FirstVisible() const { return first_; }
  long VisibleCount() const { return visibleCount_; }
  long Capacity() const { return capacity_; }
  bool Overwrite() const { return overwrite_; }

 private:
  bool HasSelection() const { return start_ != end_; }
  long Length() const { return static_cast<long>(text_.size()); }
  // Replaces the selection; true when the text changed.
  bool InsertText(const std::wstring& text);
  void ScrollToCaret();
  // The characters from the first visible one through position `last` (1-based).
  std::wstring FromFirstVisible(long last) const;
  // Text position under x: the first character whose right edge (plus the margin) lies
  // beyond x, or the length when none does.
  long PositionAt(HDC dc, long x) const;
  void SelectFromAnchor(long to);
  void RaiseChange(bool delText);
  void CopySelection() const;
  long Paste();

  std::wstring text_;
  long caret_ = 0;
  long start_ = 0;
  long end_ = 0;
  long first_ = 0;
  long visibleCount_ = 0;
  long capacity_ = 0;
  bool overwrite_ = false;
  RECT rect_{};
  long anchor_ = 0;
  HWND window_ = nullptr;  // the owner's window, the clipboard's owner while it copies
  ChangeHandler change_;
};

}  // namespace albrix

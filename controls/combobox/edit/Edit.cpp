/*
 * Keeps a single line of text for the combo box's editor as a wide string and draws it as ANSI
 * bytes. It tracks a 0-based caret_ with a selection start_..end_, and first_, the 1-based first
 * visible character (0 when empty). SetSize sets rect_ and capacity_ (the field width in average
 * characters, compared against byte counts); ScrollToCaret and PaintText use them, and PaintText
 * in turn sets visibleCount_ for mouse dragging. The owner passes in keys, typed characters and
 * mouse positions, repaints from the returned flags, and calls UpdateCaret afterwards. Every
 * change goes through InsertText or DeleteText, which report it through change_.
 */
#include "Edit.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "AnsiText.h"
#include "ClipboardText.h"
#include "PublicFunction.h"
#include "WindowFontDC.h"

namespace albrix {

namespace {

constexpr long kMargin = 3;  // the text starts this far into the owner's surface
// Bits of the shiftState argument KeyDown receives.
constexpr short kShiftMask = 1;
constexpr short kCtrlMask = 2;

// Bytes one character takes in the system's ANSI code page.
long CharBytes(wchar_t c) {
  // Characters below 0x80 skip conversion. A character that fails to convert still counts as one
  // byte.
  if (c < 0x80) return 1;
  char bytes[4];
  const int n = WideCharToMultiByte(CP_ACP, 0, &c, 1, bytes, sizeof bytes, nullptr, nullptr);
  return n > 0 ? n : 1;
}

long AnsiLength(std::wstring_view text) {
  long bytes = 0;
  for (wchar_t c : text) bytes += CharBytes(c);
  return bytes;
}

// The characters from 1-based position `from` through `to` (none when the range is empty).
std::wstring_view Mid(std::wstring_view text, long from, long to) {
  // Mid("abcde", 2, 4) is "bcd". A from of 0 or less starts at the first character, and substr
  // stops a to that runs past the end.
  const long first = std::max(from, 1L);
  if (to < first || first > static_cast<long>(text.size())) return {};
  return text.substr(first - 1, to - first + 1);
}

void DrawAnsi(HDC dc, long x, long y, const std::string& bytes) {
  TextOutA(dc, x, y, bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace

// ---- properties

std::wstring Edit::SelText() const {
  // A selection outside the text reads as empty rather than throwing.
  if (start_ < 0 || end_ < start_ || end_ > Length()) return {};
  return text_.substr(start_, end_ - start_);
}

void Edit::SetSelText(const std::wstring& text) { InsertText(text); }

void Edit::SetSelLength(long length) {
  // Summed in 64 bits so that start_ plus a huge length cannot overflow. A negative length
  // collapses onto start_, and start 2 with length 100 on five characters ends at 5.
  end_ = static_cast<long>(std::clamp(static_cast<long long>(start_) + length, static_cast<long long>(start_),
                                      static_cast<long long>(Length())));
}

void Edit::SetSelStart(long start) {
  start_ = std::clamp(start, 0L, Length());
  // end_ is pulled back between the new start and the end of the text.
  end_ = std::clamp(end_, start_, Length());
}

void Edit::SetValue(const std::wstring& text) {
  // Text beyond kMaxLength is dropped. The caret goes to the end with nothing selected. No scroll
  // is done here, so first_ shows from the first character until the next scroll.
  text_ = text.substr(0, kMaxLength);
  caret_ = start_ = end_ = Length();
  first_ = text_.empty() ? 0 : 1;
}

// ---- editing

bool Edit::InsertText(const std::wstring& text) {
  // Replacing in overwrite mode takes the character after the selection too.
  if (overwrite_ && end_ < Length()) ++end_;
  const long from = std::clamp(start_, 0L, Length());
  const long to = std::clamp(end_, from, Length());
  // With "abcd", start 1 and end 3, inserting "X" gives "aXd" with the caret at 2.
  std::wstring next = text_.substr(0, from) + text + text_.substr(to);
  if (next.size() > static_cast<size_t>(kMaxLength)) next.resize(kMaxLength);
  const bool changed = next != text_;
  if (changed) text_ = std::move(next);
  // The caret goes behind what was typed even when the text came out the same (typing a
  // selected character over itself), so the next character is not typed over it again.
  if (text_.empty()) {
    caret_ = start_ = end_ = 0;
    if (changed) first_ = 0;
  } else {
    // The min keeps the caret inside text that was cut at kMaxLength.
    caret_ = start_ = end_ = static_cast<long>(std::min<long long>(from + static_cast<long long>(text.size()), Length()));
    ScrollToCaret();
  }
  if (changed) RaiseChange(false);
  return changed;
}

bool Edit::UpdateInputText(short code) {
  // The code is an ANSI character; a value above 0xFF carries a lead byte in its high half. The
  // true answer also covers a caret or selection that moved without a text change, so the owner
  // redraws.
  const auto value = static_cast<unsigned short>(code);
  std::string bytes;
  if (value > 0xFF) bytes += static_cast<char>(value >> 8);
  bytes += static_cast<char>(value & 0xFF);
  const long caret = caret_, start = start_, end = end_;
  const bool changed = InsertText(FromAnsi(bytes));
  return changed || caret_ != caret || start_ != start || end_ != end;
}

bool Edit::DeleteText(short code) {
  if (code != VK_BACK && code != VK_DELETE) return false;
  long from = std::clamp(start_, 0L, Length());
  long to = std::clamp(end_, from, Length());
  // With no selection, Backspace takes the character before the caret and Delete the one after. At
  // either end of the text, false is answered and no change is raised.
  if (from == to) {
    if (code == VK_BACK) {
      if (from < 1) return false;
      --from;
    } else {
      if (from >= Length()) return false;
      ++to;
    }
  }
  text_.erase(from, to - from);
  start_ = from;
  if (text_.empty()) {
    caret_ = first_ = start_ = end_ = 0;
  } else {
    end_ = caret_ = start_;
    ScrollToCaret();
    // Backspace at the left edge brings a quarter of the field back into view.
    if (code == VK_BACK && caret_ == first_) first_ = std::max(1L, first_ - std::max(1L, capacity_ / 4));
  }
  // The true argument tells the listener the change was a deletion.
  RaiseChange(true);
  return true;
}

void Edit::SelectAll() {
  start_ = 0;
  end_ = caret_ = Length();
  ScrollToCaret();
}

void Edit::ScrollToCaret() {
  const long p = caret_;
  const long f = first_ == 0 ? 1 : first_;
  long next = f;
  // A caret before first_ scrolls left to it. Caret 0 gives 0, which the last line turns into 1.
  if (p < first_) {
    next = p;
  } else {
    const std::wstring_view shown = Mid(text_, f, p);
    if (AnsiLength(shown) > capacity_) {
      // Keep as many characters before the caret as fit, counted back from it.
      const long count = static_cast<long>(shown.size());
      long bytes = 0, i = 0;
      while (i < count) {
        bytes += CharBytes(shown[count - 1 - i]);
        ++i;
        if (bytes >= capacity_) break;
      }
      // With capacity 4, first 1 and caret 6, six bytes exceed 4, the back count stops at i = 4,
      // and first becomes 6 + 1 - 4 + 1 = 4.
      next = count + f - i + 1;
    }
  }
  first_ = next == 0 ? 1 : next;
}

void Edit::RaiseChange(bool delText) {
  if (!change_) return;
  // The callback takes its argument by reference, so a local is handed over.
  bool argument = delText;
  change_(argument);
}

// ---- keys

long Edit::KeyDown(short keyCode, short shiftState) {
  const bool shift = (shiftState & kShiftMask) != 0;
  const bool ctrl = (shiftState & kCtrlMask) != 0;
  const long length = Length();
  // The flags tell the owner what to redraw; kTextChanged is also set when only the scroll or the
  // selection changed.
  long result = 0;
  switch (keyCode) {
    case VK_LEFT:
    case VK_UP:
      if (caret_ > 0) {
        const long old = caret_--;
        if (caret_ < first_) {
          first_ = std::max(1L, first_ - 1);
          result = kCaretMoved | kTextChanged;
        } else {
          result = kCaretMoved;
        }
        if (!shift) {
          start_ = end_ = caret_;
        } else if (!HasSelection()) {
          // The first shifted step selects from the new caret back to where it was.
          start_ = caret_;
          end_ = old;
        } else if (caret_ < start_) {
          start_ = caret_;
        } else if (caret_ == start_) {
          start_ = end_ = caret_;
        } else {
          end_ = caret_;
        }
      } else if (HasSelection() && !shift) {
        start_ = end_ = 0;
        result = kCaretMoved | kTextChanged;
      }
      break;
    case VK_RIGHT:
    case VK_DOWN:
      if (caret_ < length) {
        ++caret_;
        ScrollToCaret();
        if (!shift) {
          start_ = end_ = caret_;
        } else if (!HasSelection()) {
          end_ = caret_;
        } else if (caret_ < end_) {
          start_ = caret_;
        } else if (caret_ == end_) {
          start_ = end_ = caret_;
        } else {
          end_ = caret_;
        }
        result = kCaretMoved;
      } else if (HasSelection() && !shift) {
        start_ = end_ = caret_;
        result = kCaretMoved | kTextChanged;
      }
      break;
    case VK_HOME:
      if (!shift) {
        start_ = end_ = 0;
      } else {
        // The end of the selection away from the caret stays as the anchor.
        if (HasSelection()) end_ -= caret_ - start_;
        start_ = 0;
      }
      caret_ = 0;
      first_ = 1;
      result = kCaretMoved | kTextChanged;
      break;
    case VK_END:
      if (!shift)
        start_ = length;
      else if (HasSelection())
        start_ = start_ - caret_ + end_;
      end_ = caret_ = length;
      ScrollToCaret();
      result = kCaretMoved | kTextChanged;
      break;
    case 'A':
      if (ctrl) {
        SelectAll();
        result = kCaretMoved | kTextChanged;
      }
      break;
    case VK_INSERT:
      // InsertText reads this flag to type over the next character.
      overwrite_ = !overwrite_;
      break;
    case 'C':
      if (ctrl && HasSelection()) CopySelection();
      break;
    case 'X':
      if (ctrl && HasSelection()) {
        CopySelection();
        // Cutting replaces the selection with nothing, which raises the change.
        InsertText(std::wstring());
        result = kCaretMoved | kTextChanged;
      }
      break;
    case 'V':
      if (ctrl) result = Paste();
      break;
    default:
      break;
  }
  return result;
}

void Edit::CopySelection() const { PutClipboardText(window_, ToAnsi(SelText())); }

long Edit::Paste() {
  const auto bytes = ClipboardText(window_);
  if (!bytes) return 0;
  // One line: each line break becomes a blank; a lone CR or LF stays as it is.
  std::wstring text = FromAnsi(*bytes);
  // "a\r\nb" becomes "a b". The search resumes one character on, because the replacement is a
  // single character.
  for (size_t at = text.find(L"\r\n"); at != std::wstring::npos; at = text.find(L"\r\n", at + 1))
    text.replace(at, 2, L" ");
  InsertText(text);
  return kCaretMoved | kTextChanged;
}

// ---- mouse

long Edit::PositionAt(HDC dc, long x) const {
  std::string bytes;
  // The measured prefix grows one character at a time from the first visible one. With 7-pixel
  // characters, x = 10 is not left of 7 + 3, but is left of 14 + 3, so 1 is answered.
  for (long i = std::max(first_, 1L); i <= Length(); ++i) {
    bytes += ToAnsi(std::wstring_view(text_).substr(i - 1, 1));
    SIZE size{};
    GetTextExtentPoint32A(dc, bytes.data(), static_cast<int>(bytes.size()), &size);
    // Error codes from GetList are ignored, so the answer is just what GetList leaves in the empty
    // string; callers here pass only an index already known to be in range (a Caret() of 0 or
    // more, or one SetListIndex has checked).
    if (x < size.cx + kMargin) return i - 1;
  }
  // A point past all the text puts the caret at the end.
  return Length();
}

void Edit::SelectFromAnchor(long to) {
  // anchor_ is the point set by the last MouseLBClick.
  start_ = std::min(anchor_, to);
  end_ = std::max(anchor_, to);
}

long Edit::MouseLBClick(HWND window, long x) {
  window_ = window;
  // In empty text, a click moves nothing and leaves the anchor as it was.
  if (text_.empty()) return 0;
  const WindowFontDC dc(window);
  caret_ = start_ = end_ = anchor_ = PositionAt(dc.get(), x);
  return kCaretMoved | kTextChanged;
}

void Edit::MouseSelectText(HWND window, long x) {
  window_ = window;
  if (text_.empty()) return;
  if (x < rect_.left) {
    // Each call during a drag past the left edge scrolls one character. At the first character, it
    // sets only start_ and the caret to 0.
    if (first_ > 1) {
      caret_ = --first_;
      SelectFromAnchor(caret_);
    } else {
      start_ = caret_ = 0;
    }
  } else if (x >= rect_.right) {
    if (caret_ < Length()) {
      // visibleCount_ comes from the last PaintText.
      if (visibleCount_ + first_ < Length()) {
        ++first_;
        ++caret_;
        SelectFromAnchor(caret_);
      } else {
        end_ = caret_ = Length();
        // At the end, the last visibleCount_ characters are shown.
        first_ = std::max(1L, Length() - visibleCount_ + 1);
      }
    }
  } else {
    const WindowFontDC dc(window);
    const long position = PositionAt(dc.get(), x);
    if (position != caret_) {
      SelectFromAnchor(position);
      caret_ = position;
    }
  }
}

// ---- drawing and the caret

std::wstring Edit::FromFirstVisible(long last) const { return std::wstring(Mid(text_, first_, last)); }

void Edit::SetSize(HWND window, long x1, long y1, long x2, long y2) {
  window_ = window;
  rect_ = {x1, y1, x2, y2};
  const WindowFontDC dc(window);
  TEXTMETRICA metrics{};
  // Without usable metrics, the old capacity stays.
  if (dc && GetTextMetricsA(dc.get(), &metrics) && metrics.tmAveCharWidth > 0)
    capacity_ = (x2 - x1) / metrics.tmAveCharWidth;
}

void Edit::PaintText(HDC dc, long backColor, long textColor, long selBackColor, long selTextColor) {
  // A first_ of 0 means empty text; nothing is drawn, not even the background.
  if (first_ == 0) return;
  // The characters from the first visible one that fit into the capacity.
  long count = 0, bytes = 0;
  for (long i = first_; i <= Length(); ++i) {
    bytes += CharBytes(text_[i - 1]);
    // Stops before the character that would exceed the capacity, so a double-byte character is
    // never split.
    if (bytes > capacity_) break;
    ++count;
  }
  visibleCount_ = count;
  const std::wstring visible = FromFirstVisible(first_ + count - 1);

  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  const long width = metrics.tmAveCharWidth;
  const long y = static_cast<long>(std::nearbyint((rect_.bottom - rect_.top - metrics.tmHeight) / 2.0)) + rect_.top;
  FillSolid(dc, rect_, static_cast<OLE_COLOR>(backColor));

  // The selected run within the visible characters.
  long offset = 0, run = 0;
  // -1 for both colours means no selection is drawn; DrawFieldText passes that when the field
  // lacks the focus.
  if (!(selBackColor == -1 && selTextColor == -1) && HasSelection()) {
    // start_ is 0-based and first_ 1-based. A selection starting left of the view is drawn from
    // the first visible character through end_.
    if (start_ + 1 < first_) {
      run = std::clamp(end_ - first_ + 1, 0L, count);
    } else {
      offset = start_ + 1 - first_;
      run = offset >= count ? 0 : std::clamp(SelLength(), 0L, count - offset);
    }
  }

  const COLORREF previous = GetTextColor(dc);
  SetTextColor(dc, TranslateColor(static_cast<OLE_COLOR>(textColor)));
  if (run == 0) {
    DrawAnsi(dc, kMargin, y, ToAnsi(visible));
  } else {
    const std::string before = ToAnsi(visible.substr(0, offset));
    const std::string selected = ToAnsi(visible.substr(offset, run));
    const std::string after = ToAnsi(visible.substr(offset + run));
    DrawAnsi(dc, kMargin, y, before);
    // The highlight's edges are estimated as the average width times the byte count, not measured.
    const long left = kMargin + width * static_cast<long>(before.size());
    const long right = left + width * static_cast<long>(selected.size());
    FillSolid(dc, RECT{left, rect_.top, right, rect_.bottom}, static_cast<OLE_COLOR>(selBackColor));
    SetTextColor(dc, TranslateColor(static_cast<OLE_COLOR>(selTextColor)));
    DrawAnsi(dc, left, y, selected);
    if (!after.empty()) {
      SetTextColor(dc, TranslateColor(static_cast<OLE_COLOR>(textColor)));
      DrawAnsi(dc, right, y, after);
    }
  }
  SetTextColor(dc, previous);
}

void Edit::UpdateCaret(HWND window, long add) {
  window_ = window;
  caret_ += add;
  // An out-of-range caret is clamped, and no caret is shown on this call.
  if (caret_ < 0 || caret_ > Length()) {
    caret_ = std::clamp(caret_, 0L, Length());
    if (!HasSelection()) start_ = end_ = caret_;
    return;
  }
  // The system caret is one per thread: a window without the focus must not take it
  // from the one that has it.
  if (GetFocus() == window) {
    const WindowFontDC dc(window);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc.get(), &metrics);
    RECT client{};
    GetClientRect(window, &client);
    long x = kMargin, height = metrics.tmHeight;
    if (caret_ > 0) {
      const std::string bytes = ToAnsi(FromFirstVisible(caret_));
      SIZE size{};
      if (!bytes.empty() && GetTextExtentPoint32A(dc.get(), bytes.data(), static_cast<int>(bytes.size()), &size))
        height = size.cy;
      // The caret's x is the measured width of the visible characters before it; at position 0 it
      // is kMargin.
      x = rect_.left + size.cx;
    }
    CreateCaret(window, nullptr, 0, height);
    SetCaretPos(x, (client.bottom - height) / 2);
    ShowCaret(window);
  }
  // The selection collapses onto the caret only when none is set.
  if (!HasSelection()) start_ = end_ = caret_;
}

}  // namespace albrix

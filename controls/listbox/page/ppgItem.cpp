/*
 * A property page that edits a list control's items in two multi-line edit boxes, one line per
 * item: List texts on the left, ItemData values on the right. SelectionChanged fills both boxes
 * from the first object through calls by name. ApplyChanges checks every value line, then clears
 * the control and re-adds each text with its ItemData. A subclass procedure filters keys: Enter
 * inserts a line break, and the value box takes only digits and control characters, and only
 * digits that keep its line in range.
 */
#include "ppgItem.h"

#include <commctrl.h>
#include <oleauto.h>

#include <algorithm>
#include <vector>

#include "Module.h"
#include "NamedCall.h"
#include "NumberText.h"
#include "Quietly.h"
#include "ResourceString.h"

namespace albrix {

namespace {

constexpr BYTE kTraditionalChinese = CHINESEBIG5_CHARSET;  // 136
constexpr LANGID kTraditionalTable = 1028;
constexpr UINT kBoxId = 100;  // txtItem(0); txtItem(1) is the next

// Where the page's parts stand, in twips: left, top, width, height.
struct TwipRect {
  int left, top, width, height;
};
constexpr TwipRect kLabels[] = {{450, 345, 810, 180}, {3285, 345, 1170, 180}};
constexpr TwipRect kBoxes[] = {{427, 600, 2520, 2640}, {3285, 600, 2520, 2640}};

// 1440 twips make an inch, so at 96 pixels per inch, 450 twips become 30 pixels.
int ToPixels(int twips, int perInch) { return MulDiv(twips, perInch, 1440); }

SIZE ScreenPixelsPerInch() {
  HDC screen = GetDC(nullptr);
  const SIZE perInch{GetDeviceCaps(screen, LOGPIXELSX), GetDeviceCaps(screen, LOGPIXELSY)};
  ReleaseDC(nullptr, screen);
  return perInch;
}

// Horizontal values use the screen's X density and vertical values its Y density; width and height
// are converted on their own.
RECT ToPixels(const TwipRect& r) {
  const SIZE perInch = ScreenPixelsPerInch();
  const int left = ToPixels(r.left, perInch.cx), top = ToPixels(r.top, perInch.cy);
  return {left, top, left + ToPixels(r.width, perInch.cx), top + ToPixels(r.height, perInch.cy)};
}

std::wstring WindowText(HWND window) {
  // The +1 leaves room for the terminator GetWindowTextW writes; the string is then cut to the
  // count it copied.
  std::wstring text(GetWindowTextLengthW(window) + 1, L'\0');
  text.resize(GetWindowTextW(window, text.data(), static_cast<int>(text.size())));
  return text;
}

// A by-reference argument, as the controls declare theirs.
VARIANT ByRef(BSTR* text) {
  // The VARIANT only borrows the caller's BSTR pointer; it is not cleared here, and the caller
  // frees the string.
  VARIANT v;
  V_VT(&v) = VT_BSTR | VT_BYREF;
  V_BSTRREF(&v) = text;
  return v;
}

// A Long member (ListCount, NewIndex) read; nothing when the control refuses.
std::optional<long> GetLong(const NamedCall& control, const wchar_t* name, std::vector<VARIANT> args = {}) {
  VARIANT v;
  VariantInit(&v);
  // VariantChangeType converts in place, for example a VT_I2 or a numeric string to VT_I4. A
  // failed read or conversion clears v and gives nothing.
  if (FAILED(control.Get(name, std::move(args), &v)) || FAILED(VariantChangeType(&v, &v, 0, VT_I4))) {
    VariantClear(&v);
    return std::nullopt;
  }
  return V_I4(&v);
}

std::wstring GetText(const NamedCall& control, const wchar_t* name, long index) {
  VARIANT v;
  VariantInit(&v);
  std::wstring text;
  // Only a non-null BSTR result is copied, at its full SysStringLen length; anything else gives an
  // empty text.
  if (SUCCEEDED(control.Get(name, {NamedCall::Long(index)}, &v)) && V_VT(&v) == VT_BSTR && V_BSTR(&v))
    text.assign(V_BSTR(&v), SysStringLen(V_BSTR(&v)));
  VariantClear(&v);
  return text;
}

}  // namespace

std::wstring GetLineText(HWND box, long line) {
  // Lines outside the box's line count give an empty text.
  if (line < 0 || line >= SendMessageW(box, EM_GETLINECOUNT, 0, 0)) return {};
  const LRESULT start = SendMessageW(box, EM_LINEINDEX, line, 0);
  const LRESULT length = SendMessageW(box, EM_LINELENGTH, start, 0);
  // The buffer's first WORD carries its size, in characters.
  std::vector<wchar_t> buffer(length + 1);
  buffer[0] = static_cast<wchar_t>(length + 1);
  const LRESULT copied = SendMessageW(box, EM_GETLINE, line, reinterpret_cast<LPARAM>(buffer.data()));
  // EM_GETLINE does not terminate the text, so the string is built from the returned count.
  return std::wstring(buffer.data(), copied > 0 ? copied : 0);
}

ppgItem::ppgItem(BYTE charset) : PropertyPage(charset) {}

std::wstring ppgItem::Text(UINT id, const wchar_t* fallback) const {
  // Only the CHINESEBIG5_CHARSET page loads strings from the module's resources, in the
  // kTraditionalTable language. Any other charset, or a missing resource, gives the built-in
  // fallback.
  if (Charset() != kTraditionalChinese) return fallback;
  return LoadResourceString(Module::Instance(), id, kTraditionalTable).value_or(fallback);
}

std::wstring ppgItem::Title() const { return Text(1, L"列表清单"); }

SIZE ppgItem::PixelSize() const {
  // The boxes with the margin they keep from the page's left and top edges on the other sides.
  const RECT right = ToPixels(kBoxes[1]);
  const RECT left = ToPixels(kBoxes[0]);
  const RECT label = ToPixels(kLabels[0]);
  return {right.right + left.left, right.bottom + label.top};
}

void ppgItem::Initialize() {
  const std::wstring labels[] = {Text(101, L"List列表:"), Text(102, L"ItemData列表:")};
  for (int i = 0; i < 2; ++i) {
    const RECT l = ToPixels(kLabels[i]);
    label1_[i] = CreateWindowExW(0, L"STATIC", labels[i].c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                                 l.left, l.top, l.right - l.left, l.bottom - l.top, Window(), nullptr,
                                 Module::Instance(), nullptr);
    const RECT b = ToPixels(kBoxes[i]);
    // No word wrap: each line of the box is one item.
    txtItem_[i] = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                                  WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                                      ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                                  b.left, b.top, b.right - b.left, b.bottom - b.top, Window(),
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kBoxId + i)), Module::Instance(),
                                  nullptr);
    for (HWND part : {label1_[i], txtItem_[i]})
      SendMessageW(part, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
    // The box index travels as the subclass id and the page pointer as reference data. BoxProc
    // casts it back, so the page has to stay alive while the boxes receive messages.
    SetWindowSubclass(txtItem_[i], BoxProc, i, reinterpret_cast<DWORD_PTR>(this));
  }
}

void ppgItem::SelectionChanged() {
  // An empty list shows empty boxes: what they showed of another control is not its list.
  const NamedCall control(FirstObject());
  std::wstring texts, values;
  // A control that refuses ListCount is treated as empty.
  const long count = GetLong(control, L"ListCount").value_or(0);
  for (long i = 0; i < count; ++i) {
    if (i > 0) {
      texts += L"\r\n";
      values += L"\r\n";
    }
    texts += GetText(control, L"List", i);
    // An ItemData the control refuses is shown as 0.
    values += std::to_wstring(GetLong(control, L"ItemData", {NamedCall::Long(i)}).value_or(0));
  }
  SetWindowTextW(txtItem_[0], texts.c_str());
  SetWindowTextW(txtItem_[1], values.c_str());
}

HRESULT ppgItem::ApplyChanges() {
  if (!FirstObject()) return S_OK;
  // Every value is judged before the control is touched: a value out of range leaves its
  // list as it was.
  struct Item {
    std::wstring text;
    long value;
  };
  std::vector<Item> items;
  // An empty text box means an empty list, so the control is only cleared. Otherwise the text
  // box's line count sets the item count. A value line that is missing, or not wholly a number
  // such as "12x", reads as 0.
  if (GetWindowTextLengthW(txtItem_[0]) > 0) {
    const long lines = static_cast<long>(SendMessageW(txtItem_[0], EM_GETLINECOUNT, 0, 0));
    for (long k = 0; k < lines; ++k) {
      const std::optional<double> number = WholeNumber(GetLineText(txtItem_[1], k));
      const std::optional<long> value = ItemValue(number.value_or(0));
      // For a value like 3000000000, the message shows, the caret goes to the start of that value
      // line, and DISP_E_OVERFLOW is returned before anything is written.
      if (!value) {
        ShowRangeMessage();
        const LRESULT start = SendMessageW(txtItem_[1], EM_LINEINDEX, k, 0);
        SendMessageW(txtItem_[1], EM_SETSEL, start, start);
        SendMessageW(txtItem_[1], EM_SCROLLCARET, 0, 0);
        return DISP_E_OVERFLOW;
      }
      items.push_back({GetLineText(txtItem_[0], k), *value});
    }
  }
  const NamedCall control(FirstObject());
  // Clear runs first, so a failure partway through leaves the control with the items added so far.
  HRESULT hr = control.Call(L"Clear", {});
  for (const Item& item : items) {
    if (FAILED(hr)) break;
    BSTR text = SysAllocStringLen(item.text.data(), static_cast<UINT>(item.text.size()));
    // AddItem receives the text by reference; the BSTR is freed right after the call.
    hr = control.Call(L"AddItem", {ByRef(&text)});
    SysFreeString(text);
    if (FAILED(hr)) break;
    // ItemData is written at NewIndex, where AddItem placed the item, rather than at the line
    // number. A control that refuses NewIndex ends the loop with E_FAIL.
    const std::optional<long> added = GetLong(control, L"NewIndex");
    hr = added ? control.Put(L"ItemData", {NamedCall::Long(*added), NamedCall::Long(item.value)}) : E_FAIL;
  }
  return hr;
}

void ppgItem::ShowRangeMessage() const {
  MessageBoxW(Window(), L"输入值应在一个长整型范围内！", L"输入ItemData列表", MB_ICONINFORMATION);
  // Focus returns to the value box after the message box closes.
  SetFocus(txtItem_[1]);
}

void ppgItem::NewLine(HWND box) const {
  // With TRUE the insertion can be undone; any selected text is replaced by the break.
  SendMessageW(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"\r\n"));
}

bool ppgItem::TranslateKey(const MSG& message) {
  // Enter in a box breaks the line there; it never presses the frame's default button.
  if (message.message != WM_KEYDOWN || message.wParam != VK_RETURN || !IsBox(message.hwnd)) return false;
  NewLine(message.hwnd);
  return true;
}

void ppgItem::Command(HWND control, WORD, WORD code) {
  // Any edit in either box marks the page changed.
  if (code == EN_CHANGE && IsBox(control)) Changed();
}

// Returns true when the character is swallowed. Carriage return inserts a break in either box. The
// text box takes everything else. The value box lets control characters through, drops any other
// non-digit (a minus sign included), and tests each digit against the 32-bit range.
bool ppgItem::KeyPress(int index, wchar_t c) {
  if (c == L'\r') {
    NewLine(txtItem_[index]);
    return true;
  }
  if (index == 0 || c < 32) return false;
  if (c < L'0' || c > L'9') return true;
  // The line holding the caret as it will read with the digit in place of the selection.
  const HWND box = txtItem_[1];
  DWORD from = 0, to = 0;
  SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  std::wstring text = WindowText(box);
  from = std::min<DWORD>(from, static_cast<DWORD>(text.size()));
  to = std::max(from, std::min<DWORD>(to, static_cast<DWORD>(text.size())));
  // Typing 9 after "214748364" gives 2147483649, which is refused with the message; typing 5 after
  // "21474836" is allowed.
  text.replace(from, to - from, 1, c);
  // The new digit sits at from. Its line runs from just after the last '\n' before it to the first
  // '\r' after it.
  const size_t lineBreak = text.find_last_of(L'\n', from);
  const size_t lineStart = lineBreak == std::wstring::npos ? 0 : lineBreak + 1;
  const size_t lineEnd = std::min(text.find(L'\r', from), text.size());
  const double value = LeadingNumber(std::wstring_view(text).substr(lineStart, lineEnd - lineStart));
  // LeadingNumber reads only the number at the line's start, so characters after it do not count.
  if (value >= -2147483648.0 && value <= 2147483647.0) return false;
  ShowRangeMessage();
  return true;
}

LRESULT CALLBACK ppgItem::BoxProc(HWND box, UINT message, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR page) {
  // id is the box index (0 for texts, 1 for values) and page is the ppgItem given at subclassing.
  auto* self = reinterpret_cast<ppgItem*>(page);
  switch (message) {
    case WM_CHAR: {
      // A failure of the page's own answer leaves the character to the box.
      bool handled = false;
      Quietly([&] { handled = self->KeyPress(static_cast<int>(id), static_cast<wchar_t>(wp)); });
      if (handled) return 0;
      break;
    }
    case WM_GETDLGCODE:
      // Enter belongs to the box, not to a dialog's default button.
      if (lp && reinterpret_cast<const MSG*>(lp)->message == WM_KEYDOWN &&
          reinterpret_cast<const MSG*>(lp)->wParam == VK_RETURN)
        return DefSubclassProc(box, message, wp, lp) | DLGC_WANTMESSAGE;
      break;
    case WM_NCDESTROY:
      // The subclass goes on WM_NCDESTROY, the box's last message, so no callback outlives the
      // window.
      RemoveWindowSubclass(box, BoxProc, id);
      break;
    default:
      break;
  }
  return DefSubclassProc(box, message, wp, lp);
}

}  // namespace albrix

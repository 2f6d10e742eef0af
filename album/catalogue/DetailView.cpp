#include "DetailView.h"

#include <cmath>
#include <cwchar>
#include <vector>

#include "AnsiText.h"
#include "DrawHelpers.h"

namespace albrix {

namespace {

constexpr UINT kMeasure = DT_CALCRECT | DT_EXTERNALLEADING | DT_NOCLIP | DT_WORDBREAK | DT_NOPREFIX;
constexpr UINT kWrap = DT_EXTERNALLEADING | DT_NOCLIP | DT_WORDBREAK | DT_NOPREFIX;
constexpr UINT kLabel = DT_NOCLIP | DT_NOPREFIX;
constexpr UINT kRightCell = DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX;
constexpr UINT kRightLabel = DT_NOCLIP | DT_RIGHT | DT_NOPREFIX;
constexpr long kLabelWidth = 65;
constexpr long kLine = 12;

// Texts are cut as characters before they become ANSI bytes: a double-byte character
// whose second byte is the code of "|" or ":" stays whole.
std::vector<std::wstring> Split(const std::wstring& text, const std::wstring& separator) {
  std::vector<std::wstring> pieces;
  size_t start = 0;
  for (size_t at; (at = text.find(separator, start)) != std::wstring::npos; start = at + separator.size())
    pieces.push_back(text.substr(start, at - start));
  pieces.push_back(text.substr(start));
  return pieces;
}

// The rows of a text whose every row ends with `separator`: the empty piece after the
// last one is no row.
std::vector<std::wstring> Rows(const std::wstring& text, const std::wstring& separator) {
  std::vector<std::wstring> rows = Split(text, separator);
  if (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

std::wstring ReplaceAll(std::wstring text, const std::wstring& what, const std::wstring& with) {
  for (size_t at = 0; (at = text.find(what, at)) != std::wstring::npos; at += with.size())
    text.replace(at, what.size(), with);
  return text;
}

class Painter {
 public:
  explicit Painter(HDC dc) : dc_(dc) {}

  RECT Draw(const std::wstring& text, RECT r, UINT flags) const {
    const std::string ansi = ToAnsi(text);
    DrawTextA(dc_, ansi.c_str(), static_cast<int>(ansi.size()), &r, flags);
    return r;
  }
  // Measured in (left, top, right, top), then drawn there; answers the text's bottom.
  long Wrapped(const std::wstring& text, long left, long top, long right) const {
    RECT r = Draw(text, RECT{left, top, right, top}, kMeasure);
    Draw(text, r, kWrap);
    return r.bottom;
  }

 private:
  HDC dc_;
};

// A quantity in pieces as tens of thousands; none when the text is no number.
bool TenThousands(const std::wstring& pieces, double& value) {
  const wchar_t* start = pieces.c_str();
  while (*start == L' ') ++start;
  if (!*start) return false;
  wchar_t* end = nullptr;
  value = std::wcstod(start, &end) / 10000;
  while (end && *end == L' ') ++end;
  return end && !*end && std::isfinite(value);
}

// "#.00": two decimals, no digit before the point when the whole part is 0.
std::wstring TwoDecimals(double value) {
  wchar_t text[64];
  swprintf(text, 64, L"%.2f", value);
  std::wstring s = text;
  if (s.compare(0, 2, L"0.") == 0) s.erase(0, 1);
  if (s.compare(0, 3, L"-0.") == 0) s.erase(1, 1);
  return s;
}

// A plain decimal number: no trailing zeros, no point for a whole number.
std::wstring PlainNumber(double value) {
  wchar_t text[64];
  swprintf(text, 64, L"%.15g", value);
  return text;
}

}  // namespace

std::wstring FormatCaption(const std::wstring& caption) {
  if (caption.size() == 2) return caption.substr(0, 1) + L"    " + caption.substr(1, 1);
  if (caption.size() == 3) return caption.substr(0, 1) + L" " + caption.substr(1, 1) + L" " + caption.substr(2, 1);
  return caption;
}

void ShowDetail(ControlPart& box, const PictureBox& viewport, bool wide, const std::wstring& name,
                const std::wstring& detail, const std::wstring& items, const std::wstring& remark) {
  RECT inner{}, port{};
  GetClientRect(box.Window(), &inner);
  GetClientRect(viewport.Window(), &port);
  const long w = inner.right;
  auto hdc = [&box] {
    VARIANT v;
    VariantInit(&v);
    if (FAILED(box.Get(L"hdc", &v)) || FAILED(VariantChangeType(&v, &v, 0, VT_I4))) return HDC{};
    return reinterpret_cast<HDC>(static_cast<LONG_PTR>(V_I4(&v)));
  };

  // 1, 2: measure everything, size the box.
  const std::wstring crlf = L"\r\n";
  const std::wstring whole = ReplaceAll(
      name + crlf + detail + crlf + (wide ? items : ReplaceAll(items, L"::", crlf)) + crlf + remark, L"|", crlf);
  long measured = 0;
  if (HDC dc = hdc()) measured = Painter(dc).Draw(whole, RECT{0, 0, w, 0}, kMeasure).bottom;
  box.Move(0, 0, port.right, port.bottom < measured ? measured + 120 : port.bottom);

  // 3..7: draw (the box's surface is new after a change of size).
  HDC dc = hdc();
  if (!dc) return;
  GetClientRect(box.Window(), &inner);
  const Painter paint(dc);
  FillRectColor(dc, inner, RGB(255, 255, 255));
  paint.Draw(L"全    称:", RECT{0, 0, kLabelWidth, kLine}, kLabel);
  long y = paint.Wrapped(name, kLabelWidth, 0, w);

  for (const std::wstring& row : Rows(detail, L"|")) {
    const size_t colon = row.find(L':');
    const std::wstring column = row.substr(0, colon);
    const std::wstring value = colon == std::wstring::npos ? L"" : row.substr(colon + 1);
    if (value == L"--") continue;
    paint.Draw(FormatCaption(column) + L":", RECT{0, y, kLabelWidth, y}, kLabel);
    y = paint.Wrapped(value.empty() ? L" " : value, kLabelWidth, y, w);
  }

  if (!items.empty()) {
    paint.Draw(L"详细资料:", RECT{0, y, kLabelWidth, y + kLine}, kLabel);
    for (const std::wstring& row : Rows(items, crlf)) {
      std::vector<std::wstring> f = Split(row, L"::");
      f.resize(4);
      double quantity = 0;
      const bool counted = TenThousands(f[3], quantity);
      if (wide) {
        paint.Draw(f[0], RECT{kLabelWidth, y, 115, y}, kLabel);
        paint.Draw(f[2], RECT{w - 140, y, w - 90, y + kLine}, kRightCell);
        if (counted) paint.Draw(TwoDecimals(quantity) + L"万枚", RECT{w - 90, y, w - 10, y + kLine}, kRightCell);
        y = f[1].empty() ? y + kLine : paint.Wrapped(f[1], 115, y, w - 140);
      } else {
        const long t = y + kLine;
        paint.Draw(f[0], RECT{0, t, 54, t}, kRightLabel);
        const long b = paint.Wrapped(f[1], kLabelWidth, t, w - 10);
        paint.Draw(f[2], RECT{kLabelWidth, b, w - 10, b + kLine}, kLabel);
        if (counted)
          paint.Draw(PlainNumber(quantity) + L"万枚", RECT{kLabelWidth, b + kLine, w - 10, b + 2 * kLine}, kLabel);
        y = b + 2 * kLine;
      }
    }
  }

  if (!remark.empty()) {
    paint.Draw(L"备    注:", RECT{0, y, kLabelWidth, y}, kLabel);
    y = wide ? paint.Wrapped(remark, kLabelWidth, y, w - 10) : paint.Wrapped(remark, 0, y + kLine, w);
  }

  // 8: as high as the drawing, never less than the viewport's inside.
  box.Move(0, 0, port.right, y > port.bottom ? y : port.bottom);
  box.Call(L"Refresh", {});
}

}  // namespace albrix

/*
 * Implements a COM progress-bar control that keeps three colours, a bar text, Value and Max, and
 * draws them. The defaults, property-bag reading and property-bag writing all use the same six
 * property names. Each put_ method runs inside Guarded, and the two counts go through PutCount,
 * which turns away negatives before Store. Paint draws a frame, then a fill sized to min(Value,
 * Max) out of Max over the rest of the back colour. It then draws the expanded bar text twice,
 * each time clipped to one side of the fill edge.
 */
#include "vmProcessBar.h"

#include <algorithm>

#include "AnsiText.h"
#include "BarText.h"
#include "GdiObject.h"
#include "OleColor.h"
#include "PublicFunction.h"

namespace albrix {

namespace {
constexpr OLE_COLOR kWindow = 0x80000005;
constexpr OLE_COLOR kWindowText = 0x80000008;
constexpr OLE_COLOR kBlue = RGB(40, 120, 215);
constexpr wchar_t kSource[] = L"vmProcessBar";

void FillColor(HDC dc, const RECT& r, COLORREF color) {
  GdiObject<HBRUSH> brush(CreateSolidBrush(color));
  FillRect(dc, &r, brush.get());
}
}  // namespace

// The control starts at 200 by 20 pixels and is built from the library's first class entry, and
// then the property defaults are set.
vmProcessBar::vmProcessBar() : DispatchControl(ThisLibrary().classes[0], SIZE{200, 20}) { InitProperties(); }

void vmProcessBar::InitProperties() {
  backColor_ = kWindow;
  barColor_ = kBlue;
  foreColor_ = kWindowText;
  barText_.clear();
  value_ = 0;
  max_ = 100;
}

void vmProcessBar::ReadProperties(IPropertyBag* bag) {
  auto color = [&](const wchar_t* name, OLE_COLOR fallback) {
    // A saved colour that fails ValidOleColor is replaced by the default instead of being kept.
    OLE_COLOR c = OLE_COLOR(ReadLong(bag, name, long(fallback)));
    return ValidOleColor(c) ? c : fallback;
  };
  backColor_ = color(L"BackColor", kWindow);
  barColor_ = color(L"BarColor", kBlue);
  foreColor_ = color(L"ForeColor", kWindowText);
  barText_ = ReadString(bag, L"BarText", L"");
  // Negative saved counts are raised to 0, the same floor PutCount enforces by rejecting them.
  // Value is not limited to Max here either.
  max_ = std::max(0L, ReadLong(bag, L"Max", 100));
  value_ = std::max(0L, ReadLong(bag, L"Value", 0));
}

void vmProcessBar::WriteProperties(IPropertyBag* bag) {
  WriteLong(bag, L"BackColor", long(backColor_));
  WriteLong(bag, L"BarColor", long(barColor_));
  WriteLong(bag, L"ForeColor", long(foreColor_));
  WriteString(bag, L"BarText", barText_);
  WriteLong(bag, L"Max", max_);
  WriteLong(bag, L"Value", value_);
}

HRESULT vmProcessBar::PutCount(long value, long& stored, const wchar_t* name) {
  // A negative count is rejected and the stored field is left unchanged. Every other value,
  // including 0 and anything above Max, goes to Store.
  return value < 0 ? InvalidPropertyValue(kSource) : Store(stored, value, name);
}

STDMETHODIMP vmProcessBar::get_BackColor(OLE_COLOR* value) { return Give(value, backColor_); }
STDMETHODIMP vmProcessBar::put_BackColor(OLE_COLOR value) {
  return Guarded([&] { return StoreColor(backColor_, value, L"BackColor", kSource); });
}

STDMETHODIMP vmProcessBar::get_BarColor(OLE_COLOR* value) { return Give(value, barColor_); }
STDMETHODIMP vmProcessBar::put_BarColor(OLE_COLOR value) {
  return Guarded([&] { return StoreColor(barColor_, value, L"BarColor", kSource); });
}

STDMETHODIMP vmProcessBar::get_ForeColor(OLE_COLOR* value) { return Give(value, foreColor_); }
STDMETHODIMP vmProcessBar::put_ForeColor(OLE_COLOR value) {
  return Guarded([&] { return StoreColor(foreColor_, value, L"ForeColor", kSource); });
}

STDMETHODIMP vmProcessBar::put_BarText(BSTR value) {
  return Guarded(
      [&]() -> HRESULT { return Store(barText_, std::wstring(value ? value : L"", SysStringLen(value)), L"BarText"); });
}

STDMETHODIMP vmProcessBar::get_Value(long* value) { return Give(value, value_); }
// A value beyond Max is kept (callers may set Max afterwards) and drawn as a full bar.
STDMETHODIMP vmProcessBar::put_Value(long value) {
  return Guarded([&] { return PutCount(value, value_, L"Value"); });
}

STDMETHODIMP vmProcessBar::get_Max(long* value) { return Give(value, max_); }
STDMETHODIMP vmProcessBar::put_Max(long value) {
  return Guarded([&] { return PutCount(value, max_, L"Max"); });
}

void vmProcessBar::Paint(HDC dc, const RECT& bounds) {
  const COLORREF back = TranslateColor(backColor_);
  const COLORREF bar = TranslateColor(barColor_);
  {
    GdiObject<HBRUSH> border(CreateSolidBrush(Mix(back, RGB(0, 0, 0), 45)));
    FrameRect(dc, &bounds, border.get());
  }
  RECT inside = bounds;
  // The one-pixel frame is kept out of the fill and text area.
  InflateRect(&inside, -1, -1);
  const long width = std::max(0L, inside.right - inside.left);
  // With a 200-pixel control, width is 198. Value 50 of Max 100 gives 198·50/100 = 99 pixels.
  // Value 150 is cut to 100 and gives the full 198. Max 0 gives no fill and avoids a division by
  // zero. The product is taken in 64 bits so that width times Value cannot overflow a long.
  const long filled = max_ == 0 ? 0 : long(RoundHalfEven(static_cast<long long>(width) * std::min(value_, max_), max_));
  RECT done = inside, rest = inside;
  // The two rectangles share one edge, so together they cover the inside exactly, and either one
  // may be empty.
  done.right = rest.left = inside.left + filled;
  FillColor(dc, done, bar);
  FillColor(dc, rest, back);
  // A light line along the top of the filled part gives the bar some depth.
  if (filled > 0 && inside.bottom - inside.top > 4) {
    // The shine takes the top third of the fill. With an 18-pixel-high inside, that is 6 pixels.
    RECT shine{done.left, done.top, done.right, done.top + (done.bottom - done.top) / 3};
    FillColor(dc, shine, Mix(bar, RGB(255, 255, 255), 25));
  }

  // Placeholders are expanded against the current Value and Max on every paint, and the result is
  // converted to ANSI for DrawTextA. An empty result skips the font lookup and all text drawing.
  const std::string text = ToAnsi(ExpandBarText(barText_, value_, max_));
  if (text.empty()) return;
  ComRef<IFont> font = AmbientFont();
  HFONT fontHandle = nullptr;
  // The stock GUI font is used when there is no ambient font or its handle cannot be read.
  if (!font || FAILED(font->get_hFont(&fontHandle))) fontHandle = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  Selection useFont(dc, fontHandle);
  SetBkMode(dc, TRANSPARENT);
  // The text is white over the filled part and ForeColor over the rest.
  const struct { RECT clip; COLORREF color; } parts[] = {{done, RGB(255, 255, 255)}, {rest, TranslateColor(foreColor_)}};
  for (const auto& part : parts) {
    // SaveDC and RestoreDC undo the clip and the text colour after each pass, so the second pass
    // is not limited by the first clip.
    int saved = SaveDC(dc);
    IntersectClipRect(dc, part.clip.left, part.clip.top, part.clip.right, part.clip.bottom);
    SetTextColor(dc, part.color);
    // Both passes centre the text in the whole inside rectangle. The two halves therefore line up,
    // and a character that crosses the fill edge is drawn partly in each colour.
    RECT r = inside;
    DrawTextA(dc, text.c_str(), int(text.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    RestoreDC(dc, saved);
  }
}

}  // namespace albrix

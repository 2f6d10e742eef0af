/*
 * A label part keeps its caption both as the text it paints and as its window's text. Paint fills
 * with BackColor or shows the parent beneath, then wraps the text within the client area.
 */
#include "Label.h"

#include "AnsiText.h"

namespace albrix {

Label::Label(PartHost& host, const DesignPart& design, Part* container)
    : IntrinsicPart(host, design, container),
      alignment_(LongOf(design.values, L"Alignment", 0)),
      opaque_(LongOf(design.values, L"BackStyle", 1) == 1) {
  static const std::wstring none;
  caption_ = ValueOf(design.values, L"Caption", none);
}

void Label::Create() {
  IntrinsicPart::Create();
  // The constructor ran before the window existed, so its SetCaption returned early. Called again
  // here, it sets the window text.
  SetCaption(caption_);
}

// The caption is also the window's text, so that other programs can read what it shows.
void Label::SetCaption(const std::wstring& caption) {
  caption_ = caption;
  if (!Window()) return;
  SetWindowTextA(Window(), ToAnsi(caption_).c_str());
  InvalidateRect(Window(), nullptr, FALSE);
}

void Label::Paint(HDC dc) {
  RECT r;
  GetClientRect(Window(), &r);
  if (opaque_) {
    GdiObject<HBRUSH> brush(CreateSolidBrush(BackColor()));
    FillRect(dc, &r, brush.get());
  } else {
    PaintParentBackground(dc);
  }
  Selection font(dc, FontHandle());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, Enabled() ? ForeColor() : GetSysColor(COLOR_GRAYTEXT));
  // Any Alignment other than 1 or 2 draws left.
  UINT align = alignment_ == 1 ? DT_RIGHT : alignment_ == 2 ? DT_CENTER : DT_LEFT;
  std::string text = ToAnsi(caption_);
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, align | DT_WORDBREAK | DT_EXPANDTABS);
}

}  // namespace albrix

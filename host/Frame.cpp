/*
 * Paints a frame part as a fill of its BackColor and, with BorderStyle 1, an etched border whose
 * top edge is lowered to run through the caption. The caption sits on its own box of background
 * colour. A change of caption or of Enabled repaints the whole window.
 */
#include "Frame.h"

#include "AnsiText.h"

namespace albrix {

namespace {
constexpr int kCaptionLeft = 8;     // from the frame's left edge to the caption's box
constexpr int kCaptionPadding = 2;  // each side of the caption inside its box
}  // namespace

Frame::Frame(PartHost& host, const DesignPart& design, Part* container)
    : IntrinsicPart(host, design, container), borderStyle_(LongOf(design.values, L"BorderStyle", 1)) {
  static const std::wstring none;
  caption_ = ValueOf(design.values, L"Caption", none);
}

void Frame::SetCaption(const std::wstring& caption) {
  caption_ = caption;
  if (Window()) InvalidateRect(Window(), nullptr, FALSE);
}

void Frame::SetEnabled(bool enabled) {
  IntrinsicPart::SetEnabled(enabled);
  if (Window()) InvalidateRect(Window(), nullptr, FALSE);
}

void Frame::Paint(HDC dc) {
  RECT r;
  GetClientRect(Window(), &r);
  {
    GdiObject<HBRUSH> brush(CreateSolidBrush(BackColor()));
    FillRect(dc, &r, brush.get());
  }
  if (borderStyle_ != 1) return;
  Selection font(dc, FontHandle());
  const std::string text = ToAnsi(caption_);
  RECT caption{0, 0, 0, 0};
  // DT_CALCRECT only measures: from the zero rectangle it sets right to the text's width and
  // bottom to its height. With no caption both stay 0, and the border starts at the top.
  if (!text.empty()) DrawTextA(dc, text.c_str(), int(text.size()), &caption, DT_CALCRECT | DT_SINGLELINE);
  RECT border = r;
  border.top = caption.bottom / 2;
  DrawEdge(dc, &border, EDGE_ETCHED, BF_RECT);
  if (text.empty()) return;
  // E.g. text 40 px wide and 16 high puts the border's top edge at y 8. This box, from x 8 to 52,
  // then covers that edge behind the caption, and the text starts 2 px inside it.
  RECT box{kCaptionLeft, 0, kCaptionLeft + caption.right + 2 * kCaptionPadding, caption.bottom};
  {
    GdiObject<HBRUSH> brush(CreateSolidBrush(BackColor()));
    FillRect(dc, &box, brush.get());
  }
  OffsetRect(&box, kCaptionPadding, 0);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, Enabled() ? ForeColor() : GetSysColor(COLOR_GRAYTEXT));
  DrawTextA(dc, text.c_str(), int(text.size()), &box, DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace albrix

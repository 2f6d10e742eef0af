/*
 * A frame takes its name from its element and lays its page out again only when its size changes.
 * It paints its page, and what it holds, clipped to its rectangle shifted by the parent's origin.
 */
#include "WebFrame.h"

namespace albrix {

WebFrame::WebFrame(FrameHost& host, const HtmlNode& element, const std::wstring& url, WebBudget::Share place)
    : DocumentCycle(host, host.Fonts(), WebTransfer::Kind::kFrame),
      element_(&element),
      url_(url),
      place_(std::move(place)) {
  if (const std::wstring* name = element.Attribute("name")) name_ = *name;
}

bool WebFrame::Holds(const WebFrame* frame) const { return frame == this || (frame && resources_.Holds(frame)); }

void WebFrame::Place(const RECT& rect) {
  const bool resized =
      rect.right - rect.left != rect_.right - rect_.left || rect.bottom - rect.top != rect_.bottom - rect_.top;
  rect_ = rect;
  // A move alone keeps the layout; only a change in width or height lays the page out again.
  if (resized) LayOut();
}

void WebFrame::Paint(HDC dc, POINT origin, const RECT& clip, const HtmlNode* hovered) const {
  RECT bounds = rect_;
  OffsetRect(&bounds, origin.x, origin.y);
  RECT visible;
  if (!IntersectRect(&visible, &bounds, &clip)) return;
  // The clip is saved and restored so it does not narrow the parent's later painting.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, visible.left, visible.top, visible.right, visible.bottom);
  page_.Paint(dc, bounds, 0, hovered);
  resources_.Paint(dc, {bounds.left, bounds.top}, visible, hovered);
  RestoreDC(dc, saved);
}

}  // namespace albrix

#pragma once
// A document of its own inside a page: a FRAME of a frameset or an IFRAME, fetched and laid
// out in its rectangle of the page, with its own pictures and frames. Its navigations raise
// the view's document events. Holders keep it by shared pointer: an event handler may drop
// the page it belongs to while one of its calls runs.
#include <windows.h>

#include <string>

#include "DocumentCycle.h"

namespace albrix {

class WebFrame final : public DocumentCycle {
 public:
  // `place`: its share of the view's frame documents.
  WebFrame(FrameHost& host, const HtmlNode& element, const std::wstring& url, WebBudget::Share place);

  const HtmlNode* Element() const { return element_; }
  // Its NAME attribute: links and forms name it as their target.
  const std::wstring& Name() const { return name_; }
  const RECT& Rect() const { return rect_; }

  // Loads the address it was made with.
  void Start() { Open(url_); }
  // Its rectangle in its parent page: a new size lays it out again.
  void Place(const RECT& rect);
  // With its parent page's origin at `origin`, within `clip`.
  void Paint(HDC dc, POINT origin, const RECT& clip, const HtmlNode* hovered) const;
  // Whether the frame is this one or one in its page (or deeper).
  bool Holds(const WebFrame* frame) const;

 private:
  SIZE Area() const override { return {rect_.right - rect_.left, rect_.bottom - rect_.top}; }
  void Replacing() override { host_.FrameReplaced(*this); }
  void Changed() override { host_.Repaint(); }

  const HtmlNode* element_;
  std::wstring name_;
  std::wstring url_;  // the address it was made with
  RECT rect_{};
  WebBudget::Share place_;
};

}  // namespace albrix

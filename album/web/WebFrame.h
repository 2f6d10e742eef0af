#pragma once
// A document of its own inside a page: a FRAME of a frameset or an IFRAME, fetched and laid
// out in its rectangle of the page, with its own pictures and frames. Its navigations raise
// the view's document events. Holders keep it by shared pointer: an event handler may drop
// the page it belongs to while one of its calls runs.
#include <windows.h>

#include <memory>
#include <string>

#include "FrameHost.h"
#include "HtmlPage.h"
#include "PageResources.h"
#include "WebTransfer.h"

namespace albrix {

class WebFrame {
 public:
  WebFrame(FrameHost& host, const HtmlNode& element, const std::wstring& url);
  WebFrame(const WebFrame&) = delete;
  WebFrame& operator=(const WebFrame&) = delete;

  const HtmlNode* Element() const { return element_; }
  // Its NAME attribute: links and forms name it as their target.
  const std::wstring& Name() const { return name_; }
  const RECT& Rect() const { return rect_; }
  const HtmlPage& Page() const { return page_; }
  const std::wstring& BaseUrl() const { return baseUrl_; }
  const PageResources& Resources() const { return resources_; }

  // Loads the address it was made with.
  void Start() { Navigate(url_); }
  void Navigate(const std::wstring& url);
  // Its rectangle in its parent page: a new size lays it out again.
  void Place(const RECT& rect);
  // True when the transfer was this frame's or its page's.
  bool OnTransfer(LPARAM id, WPARAM note);
  // With its parent page's origin at `origin`, within `clip`.
  void Paint(HDC dc, POINT origin, const RECT& clip, const HtmlNode* hovered) const;
  // Whether the frame is this one or one in its page (or deeper).
  bool Holds(const WebFrame* frame) const;
  // Its parent page is going: transfers stop and no more events come from it.
  void Detach();

 private:
  void Finished(const WebTransfer::State& state, const std::string& body);
  void Complete(const std::string& utf8, const std::wstring& finalUrl);
  void Fail(long status);
  void Replace();
  bool Current(unsigned serial) const { return !detached_ && serial == serial_; }

  FrameHost& host_;
  const HtmlNode* element_;
  std::wstring name_;
  std::wstring url_;      // the running or last navigation's
  std::wstring baseUrl_;  // the shown page's, after redirects
  RECT rect_{};
  HtmlPage page_;
  PageResources resources_;
  std::unique_ptr<WebTransfer> transfer_;
  LPARAM transferId_ = 0;
  unsigned serial_ = 0;
  bool detached_ = false;
};

}  // namespace albrix

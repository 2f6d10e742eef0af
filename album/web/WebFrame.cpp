#include "WebFrame.h"

#include <urlmon.h>

#include "PageText.h"
#include "Utf8.h"
#include "WebUrl.h"

namespace albrix {

WebFrame::WebFrame(FrameHost& host, const HtmlNode& element, const std::wstring& url)
    : host_(host), element_(&element), url_(url), resources_(host) {
  if (const std::wstring* name = element.Attribute("name")) name_ = *name;
}

void WebFrame::Detach() {
  detached_ = true;
  transfer_.reset();
  resources_.Clear();
}

void WebFrame::Navigate(const std::wstring& url) {
  if (detached_) return;
  const unsigned serial = ++serial_;
  transfer_.reset();
  if (!host_.FrameNavigating(url) || !Current(serial)) return;
  url_ = url;
  const std::wstring scheme = UrlScheme(url);
  if (scheme == L"http" || scheme == L"https") {
    transferId_ = host_.NewResourceId();
    transfer_ = std::make_unique<WebTransfer>(url, host_.NoteWindow(), host_.ResourceMessage(), transferId_);
  } else if (scheme == L"about") {
    Complete(url == L"about:blank" ? std::string() : ToUtf8(url.substr(6)), url);
  } else {
    Fail(INET_E_UNKNOWN_PROTOCOL);
  }
}

bool WebFrame::Holds(const WebFrame* frame) const { return frame == this || (frame && resources_.Holds(frame)); }

void WebFrame::Place(const RECT& rect) {
  const bool resized =
      rect.right - rect.left != rect_.right - rect_.left || rect.bottom - rect.top != rect_.bottom - rect_.top;
  rect_ = rect;
  if (!resized) return;
  page_.LayOut(rect.right - rect.left, rect.bottom - rect.top);
  resources_.Place();
}

bool WebFrame::OnTransfer(LPARAM id, WPARAM note) {
  if (transfer_ && id == transferId_) {
    if (note != WebTransfer::kFinished) {
      transfer_->ProgressSeen();
      return true;
    }
    const WebTransfer::State state = transfer_->Snapshot();
    const std::string body = transfer_->TakeBody();
    transfer_.reset();
    Finished(state, body);
    return true;
  }
  switch (resources_.OnTransfer(id, note)) {
    case PageResources::Outcome::kNotOurs:
      return false;
    case PageResources::Outcome::kResized:
      page_.LayOut(rect_.right - rect_.left, rect_.bottom - rect_.top);
      resources_.Place();
      host_.Repaint();
      return true;
    case PageResources::Outcome::kDone:
      return true;
  }
  return true;
}

void WebFrame::Finished(const WebTransfer::State& state, const std::string& body) {
  if (const long failure = FailureStatus(state))
    Fail(failure);
  else
    Complete(PageToUtf8(body, ContentTypeCharset(state.contentType)), state.finalUrl);
}

// The old page's pictures and frames go with it, and what the view held of it.
void WebFrame::Replace() {
  host_.FrameReplaced(*this);
  resources_.Clear();
}

void WebFrame::Complete(const std::string& utf8, const std::wstring& finalUrl) {
  const unsigned serial = serial_;
  Replace();
  page_.Load(utf8);
  baseUrl_ = finalUrl;
  host_.Repaint();
  host_.DocumentComplete(finalUrl);
  if (Current(serial)) resources_.Start(page_, baseUrl_);
}

void WebFrame::Fail(long status) {
  Replace();
  page_.Clear();
  baseUrl_.clear();
  host_.Repaint();
  host_.DocumentFailed(url_, status);
}

void WebFrame::Paint(HDC dc, POINT origin, const RECT& clip, const HtmlNode* hovered) const {
  RECT bounds = rect_;
  OffsetRect(&bounds, origin.x, origin.y);
  RECT visible;
  if (!IntersectRect(&visible, &bounds, &clip)) return;
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, visible.left, visible.top, visible.right, visible.bottom);
  page_.Paint(dc, bounds, 0, hovered);
  resources_.Paint(dc, {bounds.left, bounds.top}, visible, hovered);
  RestoreDC(dc, saved);
}

}  // namespace albrix

/*
 * Drives one document's navigation through notes posted to the host's note window, each carrying
 * the navigation's serial as lParam. Open raises BeforeNavigate2 and then starts an about: page,
 * an HTTP transfer or an error note. OnNote routes each note back through transfer progress, a
 * page build and layout to Shown or Fail. Each navigation takes a fresh serial_, and every step
 * that calls into the host rechecks Current, because a handler may navigate again or detach the
 * document. Work that arrives for a stale serial is dropped.
 */
#include "DocumentCycle.h"

#include <urlmon.h>

#include <algorithm>
#include <new>
#include <utility>

#include "PageText.h"
#include "Utf8.h"
#include "WebUrl.h"

namespace albrix {

void DocumentCycle::Detach() {
  // A repeated call does nothing, so the destructor's call after an earlier Detach is harmless.
  if (detached_) return;
  detached_ = true;
  StopRefresh();
  transfer_.reset();
  build_.reset();
  relayout_.reset();
  resources_.Clear();
  bytes_.Release();
}

void DocumentCycle::StopRefresh() {
  // The timer's identifier is the serial it was set under. Open stops the refresh before taking a
  // new serial, so serial_ still names that timer here.
  if (refreshing_ && host_.NoteWindow()) KillTimer(host_.NoteWindow(), static_cast<UINT_PTR>(serial_));
  refreshing_ = false;
}

void DocumentCycle::Open(const std::wstring& url) {
  if (detached_) return;
  // Kept so the code can tell whether BeforeNavigate2 handlers navigated again, which changes
  // serial_, while Navigating ran.
  const LPARAM running = serial_;
  if (!host_.Navigating(url)) return;
  // A handler that went elsewhere, or tore the document down, has the last word.
  if (detached_ || serial_ != running || !host_.NoteWindow()) return;
  StopRefresh();
  serial_ = host_.NewResourceId();
  transfer_.reset();
  build_.reset();
  url_ = url;
  lastProgress_ = 0;
  const std::wstring scheme = UrlScheme(url);
  if (scheme == L"about") {
    // An about:blank URL is an empty page; for any other about: URL, the text after "about:" is
    // the page's HTML.
    aboutHtml_ = url == L"about:blank" ? std::string() : ToUtf8(url.substr(6));
    Post(kAboutReady);
  } else if (scheme == L"http" || scheme == L"https") {
    transfer_ = std::make_unique<WebTransfer>(url, host_.NoteWindow(), host_.ResourceMessage(), serial_,
                                              host_.Budget(), kind_);
  } else {
    Post(kUnknownScheme);
  }
}

bool DocumentCycle::Post(Note note) {
  return PostMessageW(host_.NoteWindow(), host_.ResourceMessage(), note, serial_) != FALSE;
}

bool DocumentCycle::OnNote(LPARAM id, WPARAM note) {
  if (detached_) return false;
  // A relayout job has its own identifier rather than the serial, so it is matched first and is
  // not disowned by a newer navigation.
  if (relayout_ && id == relayoutId_) {
    LaidOut();
    return true;
  }
  // Any other identifier belongs to a picture's or frame's transfer, which PageResources claims or
  // rejects.
  if (id != serial_) {
    switch (resources_.OnTransfer(id, note)) {
      case PageResources::Outcome::kNotOurs:
        return false;
      case PageResources::Outcome::kResized:
        WantLayout();
        return true;
      case PageResources::Outcome::kDone:
        return true;
    }
    return true;
  }
  switch (note) {
    case kAboutReady: {
      const LPARAM serial = serial_;
      // The size is at least 1, so an empty about:blank reports 1 of 1 rather than 0 of 0.
      const long size = std::max(1L, static_cast<long>(aboutHtml_.size()));
      host_.Progress(size, size);
      if (Current(serial)) Complete(std::exchange(aboutHtml_, std::string()), url_);
      break;
    }
    case kUnknownScheme:
      Fail(INET_E_UNKNOWN_PROTOCOL);
      break;
    case kRefresh:
      // Opens only while the timer is still wanted; a timer note that arrives after StopRefresh
      // cleared the flag does nothing.
      if (std::exchange(refreshing_, false)) Open(refreshUrl_);
      break;
    case kLayOut:
      // The flag collapses many kLayOut posts into one layout, and a Replace in between clears it
      // so the note does nothing.
      if (std::exchange(layoutWanted_, false)) LayOut();
      break;
    case kBuilt:
      Built();
      break;
    default:
      OnTransfer(note);
      break;
  }
  return true;
}

void DocumentCycle::OnTransfer(WPARAM note) {
  if (!transfer_) return;
  const WebTransfer::State state = transfer_->Snapshot();
  const LPARAM serial = serial_;
  // Reports progress only when the byte count moved, or once more on completion. The maximum is
  // raised to the received count, e.g. a total of 0 with 500 received reports 500 of 500.
  if (state.received > 0 && (state.received != lastProgress_ || note == WebTransfer::kFinished)) {
    lastProgress_ = state.received;
    host_.Progress(state.received, std::max(state.total, state.received));
    if (!Current(serial)) return;
  }
  transfer_->ProgressSeen();
  if (note != WebTransfer::kFinished) return;
  WebBudget::Share bytes;
  // The body's budget share moves out with it and becomes the shown page's only after a successful
  // build; on failure it is dropped here.
  std::string body = transfer_->TakeBody(bytes);
  transfer_.reset();
  if (const long failure = FailureStatus(state)) return Fail(failure);
  builtUrl_ = state.finalUrl;
  builtBytes_ = std::move(bytes);
  build_ = std::make_unique<PageBuild>(std::move(body), ContentTypeCharset(state.contentType), Area(),
                                       host_.NoteWindow(), host_.ResourceMessage(), kBuilt, serial_);
}

void DocumentCycle::WantLayout() {
  if (layoutWanted_) return;
  // If the post fails, the layout runs at once instead, so a resized picture is never left without
  // a layout.
  layoutWanted_ = Post(kLayOut);
  if (!layoutWanted_) LayOut();
}

// The new page is laid out with what it has: a layout wanted for the old one is not.
bool DocumentCycle::Replace(LPARAM serial) {
  layoutWanted_ = false;
  relayout_.reset();
  resources_.Clear();
  Replacing();
  return Current(serial);
}

void DocumentCycle::Complete(const std::string& utf8, const std::wstring& finalUrl) {
  const LPARAM serial = serial_;
  // Replace runs Replacing, whose handlers may navigate elsewhere; in that case this page is
  // abandoned.
  if (!Replace(serial)) return;
  try {
    page_.Load(utf8);
  } catch (const std::bad_alloc&) {
    return Fail(E_OUTOFMEMORY);
  }
  Shown(serial, finalUrl);
}

// A page that could not be made (memory ran out) fails like one that could not be fetched.
// The page made away takes its fonts' objects from the view's room from now on.
void DocumentCycle::Built() {
  if (!build_) return;
  std::unique_ptr<HtmlPage> page = build_->Take();
  build_.reset();
  if (!page) return Fail(E_OUTOFMEMORY);
  const LPARAM serial = serial_;
  if (!Replace(serial)) return;
  page_ = std::move(*page);
  page_.ShareFonts(fonts_);
  bytes_ = std::move(builtBytes_);
  Shown(serial, builtUrl_);
}

void DocumentCycle::Shown(LPARAM serial, const std::wstring& finalUrl) {
  baseUrl_ = location_ = finalUrl;
  Fit();
  host_.DocumentComplete(finalUrl);
  // DocumentComplete handlers may start another navigation; in that case this page's pictures,
  // frames and refresh are not started.
  if (!Current(serial)) return;
  // Pictures and frames come after: the page is complete once it is laid out.
  resources_.Start(page_, baseUrl_);
  if (!Current(serial)) return;
  // A refresh waits its delay on the note window's timer, named by the navigation.
  const HtmlPage::Refresh refresh = page_.RefreshOf();
  if (refresh.url.empty() || !host_.NoteWindow()) return;
  // A relative refresh URL resolves against the page, but against an about: page it is used as
  // written.
  refreshUrl_ = UrlScheme(refresh.url).empty() && UrlScheme(baseUrl_) != L"about" ? ResolveUrl(baseUrl_, refresh.url)
                                                                                   : refresh.url;
  // A delay of 5 seconds sets a 5000 ms timer. If SetTimer fails, refreshing_ stays false and no
  // refresh happens.
  refreshing_ = SetTimer(host_.NoteWindow(), static_cast<UINT_PTR>(serial_), refresh.seconds * 1000, nullptr) != 0;
}

void DocumentCycle::Fail(long status) {
  const LPARAM serial = serial_;
  // The transfer and build are dropped before Replace, so any late note for them finds nothing to
  // act on.
  transfer_.reset();
  build_.reset();
  if (!Replace(serial)) return;
  bytes_.Release();
  page_.Clear();
  baseUrl_.clear();
  // Location keeps the URL that failed, while BaseUrl is cleared so nothing resolves against it.
  location_ = url_;
  Fit();
  host_.DocumentFailed(url_, status);
}

void DocumentCycle::LayOut() {
  const SIZE area = Area();
  // A light page, or one with no note window to hear back from, is laid out here on the spot.
  if (!page_.Heavy() || !host_.NoteWindow()) {
    page_.LayOut(area.cx, area.cy);
    resources_.Place();
    return Changed();
  }
  // Only one job runs at a time; a change made meanwhile is caught by LaidOut's recheck.
  if (!relayout_) {
    relayoutId_ = host_.NewResourceId();
    relayout_ = std::make_unique<ThreadJob<HtmlPage::LaidOut>>(
        [work = page_.ToLayOut(area.cx)](const std::atomic<bool>& abandoned) mutable {
          return HtmlPage::Away(std::move(work), abandoned);
        },
        host_.NoteWindow(), host_.ResourceMessage(), kLaidOut, relayoutId_);
  }
  // Shows the old lines in the new area now; LaidOut calls Changed again once the new lines
  // arrive.
  Changed();
}

void DocumentCycle::LaidOut() {
  if (!relayout_) return;
  std::unique_ptr<HtmlPage::LaidOut> made = relayout_->Take();
  relayout_.reset();
  if (!made) return;  // no memory for it: the page keeps the lines it has until the next change
  if (page_.Take(std::move(*made))) {
    resources_.Place();
    Changed();
  }
  const SIZE area = Area();
  // A resize or a picture that arrived while the job ran starts another round.
  if (!page_.Fits(area.cx, area.cy) || page_.PicturesSinceLayout()) LayOut();
}

void DocumentCycle::Fit() {
  const SIZE area = Area();
  if (!page_.Fits(area.cx, area.cy))
    LayOut();
  else
    Changed();
}

}  // namespace albrix

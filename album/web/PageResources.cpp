/*
 * Loads what a laid-out page needs beside its markup. Start walks the page's boxes: each IMG with
 * an http or https address joins one load per distinct address, each with its own transfer and id,
 * and every other box gets a WebFrame while the frame budget allows. Transfer notes come back
 * through OnTransfer, which matches them by id to a picture load, handing finished ones to
 * Arrived, or else offers them to each frame. Clear bumps generation_ so a loop still running
 * frame events can tell the page was replaced. Place must follow each new layout so frames track
 * their boxes.
 */
#include "PageResources.h"

#include <algorithm>
#include <utility>

#include "WebFrame.h"
#include "WebUrl.h"

namespace albrix {

namespace {

// Any other scheme, or none, means the address is not fetched.
bool Fetched(const std::wstring& url) {
  const std::wstring scheme = UrlScheme(url);
  return scheme == L"http" || scheme == L"https";
}

}  // namespace

void PageResources::Clear() {
  // Bumped first so a Start loop still starting frames sees the change and stops.
  ++generation_;
  pictures_.clear();
  for (const auto& frame : frames_) frame->Detach();
  frames_.clear();
  page_ = nullptr;
}

void PageResources::Start(HtmlPage& page, const std::wstring& baseUrl) {
  Clear();
  if (!host_.NoteWindow()) return;  // the view is going
  page_ = &page;
  const bool resolvable = Fetched(baseUrl);
  std::vector<std::shared_ptr<WebFrame>> frames;
  for (const PlacedBox& box : page.Boxes()) {
    const std::wstring* src = box.node->Attribute("src");
    std::wstring url = src ? *src : std::wstring();
    // Relative addresses resolve only against an http(s) base; otherwise they stay relative and
    // Fetched rejects them.
    if (resolvable && !url.empty()) url = ResolveUrl(baseUrl, url);
    if (!box.node->Is("img")) {
      WebBudget::Share place;
      // With the frame budget spent, the box gets no WebFrame.
      if (!host_.Budget()->Take(WebBudget::kFrames, 1, place)) continue;  // it stays empty
      // A frame without an address it could fetch ("javascript:false" and the like) starts empty.
      const bool loads = Fetched(url) || UrlScheme(url) == L"about";
      frames.push_back(std::make_shared<WebFrame>(host_, *box.node, loads ? url : L"about:blank", std::move(place)));
      continue;
    }
    if (!Fetched(url)) {
      // An unfetchable picture is settled at once as null rather than left pending.
      page.SetPicture(box.node, nullptr);
      continue;
    }
    // Three IMGs naming one address make one load with three images and a single transfer.
    auto same = std::find_if(pictures_.begin(), pictures_.end(), [&](const PictureLoad& l) { return l.url == url; });
    if (same != pictures_.end()) {
      same->images.push_back(box.node);
    } else {
      pictures_.emplace_back();
      pictures_.back().url = url;
      pictures_.back().images.push_back(box.node);
    }
  }
  for (PictureLoad& load : pictures_) {
    load.id = host_.NewResourceId();
    load.transfer = std::make_unique<WebTransfer>(load.url, host_.NoteWindow(), host_.ResourceMessage(), load.id,
                                                  host_.Budget(), WebTransfer::Kind::kPicture);
  }
  // The loop below walks the local copy, because a frame's events may Clear frames_ under it.
  frames_ = frames;
  Place();
  // Each frame's navigation raises events: a handler may replace this page meanwhile.
  const unsigned generation = generation_;
  for (const auto& frame : frames) {
    frame->Start();
    if (generation != generation_) return;
  }
}

void PageResources::Place() {
  if (!page_) return;
  for (const PlacedBox& box : page_->Boxes())
    for (const auto& frame : frames_)
      if (frame->Element() == box.node) frame->Place(box.rect);
}

PageResources::Outcome PageResources::OnTransfer(LPARAM id, WPARAM note) {
  for (std::size_t i = 0; i < pictures_.size(); ++i) {
    if (!pictures_[i].transfer || pictures_[i].id != id) continue;
    // Any other note is progress: acknowledged, the load stays pending.
    if (note != WebTransfer::kFinished) {
      pictures_[i].transfer->ProgressSeen();
      return Outcome::kDone;
    }
    return Arrived(i);
  }
  const std::vector<std::shared_ptr<WebFrame>> frames = frames_;  // kept while their events run
  for (const auto& frame : frames)
    if (frame->OnNote(id, note)) return Outcome::kDone;
  return Outcome::kNotOurs;
}

PageResources::Outcome PageResources::Arrived(std::size_t index) {
  PictureLoad load = std::move(pictures_[index]);
  pictures_.erase(pictures_.begin() + static_cast<std::ptrdiff_t>(index));
  const std::shared_ptr<const WebPicture> picture = load.transfer->TakePicture();
  load.transfer.reset();
  bool resized = false;
  // SetPicture comes before ||, so no image is skipped once one resized.
  for (const HtmlNode* image : load.images) resized = page_->SetPicture(image, picture) || resized;
  host_.Repaint();
  return resized ? Outcome::kResized : Outcome::kDone;
}

void PageResources::Paint(HDC dc, POINT origin, const RECT& clip, const HtmlNode* hovered) const {
  for (const auto& frame : frames_) frame->Paint(dc, origin, clip, hovered);
}

std::shared_ptr<WebFrame> PageResources::FrameAt(POINT page) const {
  for (const auto& frame : frames_)
    if (PtInRect(&frame->Rect(), page)) return frame;
  return nullptr;
}

bool PageResources::Holds(const WebFrame* frame) const {
  for (const auto& own : frames_)
    if (own->Holds(frame)) return true;
  return false;
}

std::shared_ptr<WebFrame> PageResources::Find(const std::wstring& name) const {
  for (const auto& frame : frames_) {
    // An empty name never matches; a frame's own name is checked before the frames inside it.
    if (!name.empty() && frame->Name() == name) return frame;
    if (auto inner = frame->Resources().Find(name)) return inner;
  }
  return nullptr;
}

}  // namespace albrix

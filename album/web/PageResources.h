#pragma once
// What a shown page loads beside its markup: the pictures of its IMG elements (one transfer
// per address, in the view's queue, decoded on their transfers' threads) and the documents
// of its frames, as far as the view has room for them.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "FrameHost.h"
#include "HtmlPage.h"
#include "WebTransfer.h"

namespace albrix {

class WebFrame;

class PageResources {
 public:
  enum class Outcome { kNotOurs, kDone, kResized };

  explicit PageResources(FrameHost& host) : host_(host) {}
  PageResources(const PageResources&) = delete;
  PageResources& operator=(const PageResources&) = delete;
  ~PageResources() { Clear(); }

  // Fetches the pictures and loads the frames of the page as laid out now, dropping what an
  // earlier page had. Relative addresses resolve against `baseUrl`.
  void Start(HtmlPage& page, const std::wstring& baseUrl);
  void Clear();
  // The frames follow the page's last layout.
  void Place();
  // A transfer's note. kResized: a picture changed its box's size, the page wants a new layout.
  Outcome OnTransfer(LPARAM id, WPARAM note);
  // The frames, with the page's origin at `origin`, within `clip`.
  void Paint(HDC dc, POINT origin, const RECT& clip, const HtmlNode* hovered) const;
  // The frame at a point of the page, or null.
  std::shared_ptr<WebFrame> FrameAt(POINT page) const;
  // Whether the frame is one of this page's or one below them.
  bool Holds(const WebFrame* frame) const;
  // The frame of that name here or in a frame below, or null.
  std::shared_ptr<WebFrame> Find(const std::wstring& name) const;

 private:
  struct PictureLoad {
    std::wstring url;
    std::vector<const HtmlNode*> images;
    LPARAM id = 0;
    std::unique_ptr<WebTransfer> transfer;
  };
  Outcome Arrived(std::size_t load);

  FrameHost& host_;
  HtmlPage* page_ = nullptr;
  std::vector<PictureLoad> pictures_;
  std::vector<std::shared_ptr<WebFrame>> frames_;
  unsigned generation_ = 0;  // counts Clear: a caller's loop ends when the page went under it
};

}  // namespace albrix

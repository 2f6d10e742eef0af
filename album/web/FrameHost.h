#pragma once
// What the pictures and frames of a shown page ask of the view that shows them: where
// their transfers report, and the events of the documents in its frames.
#include <windows.h>

#include <string>

namespace albrix {

class WebFrame;

class FrameHost {
 public:
  // What the pages of one view keep at most, counted for the whole view: frame documents and
  // pictures' pixels. Take takes nothing and answers false when there is no room.
  enum class Kept { kFrames, kPixels };
  virtual bool Take(Kept what, long long amount) = 0;
  virtual void GiveBack(Kept what, long long amount) = 0;

  // Transfers post this message to this window, with their own identifier as lParam.
  virtual HWND NoteWindow() const = 0;
  virtual UINT ResourceMessage() const = 0;
  virtual LPARAM NewResourceId() = 0;
  // BeforeNavigate2 for a frame's document; false when a handler cancelled it.
  virtual bool FrameNavigating(const std::wstring& url) = 0;
  // A document (the page's or a frame's) is laid out, or (status) could not be had:
  // NavigateComplete2 and DocumentComplete, or NavigateError, then the last progress reports.
  virtual void DocumentComplete(const std::wstring& url) = 0;
  virtual void DocumentFailed(const std::wstring& url, long status) = 0;
  // The frame's page goes (its frames' pages with it): what pointed into them is gone.
  virtual void FrameReplaced(const WebFrame& frame) = 0;
  virtual void Repaint() = 0;

 protected:
  ~FrameHost() = default;
};

}  // namespace albrix

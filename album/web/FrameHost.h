#pragma once
// What the documents of a view (its own page and its frames'), their pictures and frames ask
// of the view: where their transfers report, and the events of their documents.
#include <windows.h>

#include <memory>
#include <string>

#include "FontRoom.h"
#include "WebBudget.h"

namespace albrix {

class WebFrame;

class FrameHost {
 public:
  // What all the documents of the view hold together, and the window-system fonts they share.
  virtual const std::shared_ptr<WebBudget>& Budget() const = 0;
  virtual const std::shared_ptr<FontRoom>& Fonts() const = 0;

  // Transfers and documents post this message to this window, with their own identifier as
  // lParam; null while the view is going.
  virtual HWND NoteWindow() const = 0;
  virtual UINT ResourceMessage() const = 0;
  virtual LPARAM NewResourceId() = 0;
  // BeforeNavigate2 for a document; false when a handler cancelled it.
  virtual bool Navigating(const std::wstring& url) = 0;
  // ProgressChange for a document's transfer.
  virtual void Progress(long progress, long max) = 0;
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

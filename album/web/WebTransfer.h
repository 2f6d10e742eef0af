#pragma once
// One page or picture fetched over http(s) by the platform's internet functions on a thread
// of its own, always from the server (never the cache). It tells the window that started it
// of progress and of the end by posted messages; the window reads the state on its thread.
// Its bytes are taken from its view's budget as they come; a frame's or a picture's transfer
// waits its turn in the view's queue, and a picture is decoded on the transfer's thread, its
// pixels taken from the budget by its header before decoding. Abandoning it closes its
// handles at once, from the abandoning thread.
#include <windows.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "WebBudget.h"
#include "WebPicture.h"

namespace albrix {

class WebTransfer {
 public:
  enum Note : WPARAM { kProgress = 1, kFinished = 2 };
  enum class Kind { kPage, kFrame, kPicture };
  struct State {
    long received = 0;
    long total = 0;  // Content-Length, 0 when not sent
    bool finished = false;
    bool connected = false;  // the server answered
    long status = 0;         // HTTP status
    bool broken = false;     // the answer broke off, came short of its length or was too large
    std::string contentType;
    std::wstring finalUrl;  // after redirects
  };

  // Posts `message` (wParam a Note, lParam `id`) to `window`.
  WebTransfer(const std::wstring& url, HWND window, UINT message, LPARAM id, std::shared_ptr<WebBudget> budget,
              Kind kind);
  WebTransfer(const WebTransfer&) = delete;
  WebTransfer& operator=(const WebTransfer&) = delete;
  // Abandons the transfer: its handles close, its thread stops and posts nothing more.
  ~WebTransfer();

  // Counts and headers: progress reports never copy the body.
  State Snapshot() const;
  // The body received, once the transfer has finished, with the bytes of the view it holds.
  std::string TakeBody(WebBudget::Share& bytes);
  // A picture's transfer: the picture decoded, or null.
  std::shared_ptr<const WebPicture> TakePicture();
  // Lets the next progress report be posted (one waits in the queue at a time).
  void ProgressSeen();

 private:
  struct Shared;
  static bool Start(const std::shared_ptr<Shared>& shared);
  static DWORD WINAPI Run(void* shared);
  std::shared_ptr<Shared> shared_;
};

// 0 for an answer to show; otherwise the status NavigateError reports for it.
long FailureStatus(const WebTransfer::State& state);

}  // namespace albrix

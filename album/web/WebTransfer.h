#pragma once
// One page fetched over http(s) by the platform's internet functions on a thread of its
// own, always from the server (never the cache). It tells the window that started it of
// progress and of the end by posted messages; the window reads the state on its thread.
#include <windows.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace albrix {

class WebTransfer {
 public:
  enum Note : WPARAM { kProgress = 1, kFinished = 2 };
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

  // Posts `message` (wParam a Note, lParam `serial`) to `window`.
  WebTransfer(const std::wstring& url, HWND window, UINT message, LPARAM serial);
  WebTransfer(const WebTransfer&) = delete;
  WebTransfer& operator=(const WebTransfer&) = delete;
  // Abandons the transfer: its thread stops at its next step and posts nothing more.
  ~WebTransfer();

  // Counts and headers: progress reports never copy the body.
  State Snapshot() const;
  // The body received, once the transfer has finished.
  std::string TakeBody();
  // Lets the next progress report be posted (one waits in the queue at a time).
  void ProgressSeen();

 private:
  struct Shared;
  static DWORD WINAPI Run(void* shared);
  std::shared_ptr<Shared> shared_;
};

// 0 for an answer to show; otherwise the status NavigateError reports for it.
long FailureStatus(const WebTransfer::State& state);

}  // namespace albrix

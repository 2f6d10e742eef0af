#include "WebTransfer.h"

#include <urlmon.h>
#include <wininet.h>

#include <vector>

#include "InternetHandle.h"

namespace albrix {

struct WebTransfer::Shared {
  std::wstring url;
  HWND window;
  UINT message;
  LPARAM serial;
  std::atomic<bool> abandoned{false};
  std::atomic<bool> progressPosted{false};
  mutable std::mutex lock;
  State state;
  std::string body;
  std::shared_ptr<Shared> self;  // the thread's own reference, taken over by Run

  void Post(Note note) {
    if (!abandoned) PostMessageW(window, message, note, serial);
  }
  template <class F>
  void Update(F change) {
    std::lock_guard<std::mutex> guard(lock);
    change(state);
  }
  void Receive(const char* bytes, DWORD count) {
    std::lock_guard<std::mutex> guard(lock);
    body.append(bytes, count);
    state.received += static_cast<long>(count);
  }
};

namespace {

// More than any page the view is for: a larger answer is refused.
constexpr long kMostBytes = 32L << 20;

long QueryNumber(HINTERNET request, DWORD what) {
  DWORD value = 0, size = sizeof value;
  return HttpQueryInfoW(request, what | HTTP_QUERY_FLAG_NUMBER, &value, &size, nullptr) ? static_cast<long>(value) : 0;
}

std::string QueryText(HINTERNET request, DWORD what) {
  char text[512];
  DWORD size = sizeof text - 1;
  if (!HttpQueryInfoA(request, what, text, &size, nullptr)) return {};
  return std::string(text, size);
}

std::wstring FinalUrl(HINTERNET request, const std::wstring& fallback) {
  DWORD size = 0;
  InternetQueryOptionW(request, INTERNET_OPTION_URL, nullptr, &size);
  if (size == 0) return fallback;
  std::vector<wchar_t> url(size / sizeof(wchar_t) + 1, L'\0');
  if (!InternetQueryOptionW(request, INTERNET_OPTION_URL, url.data(), &size)) return fallback;
  return url.data();
}

}  // namespace

long FailureStatus(const WebTransfer::State& state) {
  if (!state.connected) return INET_E_CANNOT_CONNECT;
  if (state.status >= 400) return state.status;
  return state.broken ? INET_E_DOWNLOAD_FAILURE : 0;
}

WebTransfer::WebTransfer(const std::wstring& url, HWND window, UINT message, LPARAM serial)
    : shared_(std::make_shared<Shared>()) {
  shared_->url = url;
  shared_->window = window;
  shared_->message = message;
  shared_->serial = serial;
  shared_->self = shared_;
  HANDLE thread = CreateThread(nullptr, 0, Run, shared_.get(), 0, nullptr);
  if (thread) {
    CloseHandle(thread);
  } else {
    shared_->self.reset();
    shared_->Update([](State& s) { s.finished = true; });
    shared_->Post(kFinished);
  }
}

WebTransfer::~WebTransfer() { shared_->abandoned = true; }

WebTransfer::State WebTransfer::Snapshot() const {
  std::lock_guard<std::mutex> guard(shared_->lock);
  return shared_->state;
}

std::string WebTransfer::TakeBody() {
  std::lock_guard<std::mutex> guard(shared_->lock);
  return std::move(shared_->body);
}

void WebTransfer::ProgressSeen() { shared_->progressPosted = false; }

DWORD WINAPI WebTransfer::Run(void* parameter) {
  std::shared_ptr<Shared> shared = std::move(static_cast<Shared*>(parameter)->self);
  {
    InternetHandle session(InternetOpenW(L"Albrix", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    InternetHandle request(session ? InternetOpenUrlW(session.get(), shared->url.c_str(), nullptr, 0,
                                                      INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                                                          INTERNET_FLAG_PRAGMA_NOCACHE | INTERNET_FLAG_NO_UI,
                                                      0)
                                   : nullptr);
    if (request) {
      const long status = QueryNumber(request.get(), HTTP_QUERY_STATUS_CODE);
      const long total = QueryNumber(request.get(), HTTP_QUERY_CONTENT_LENGTH);
      const std::string type = QueryText(request.get(), HTTP_QUERY_CONTENT_TYPE);
      const std::wstring finalUrl = FinalUrl(request.get(), shared->url);
      shared->Update([&](State& s) {
        s.connected = true, s.status = status, s.total = total, s.contentType = type, s.finalUrl = finalUrl;
      });
      // A read that fails, an answer shorter than its Content-Length and one beyond the
      // limit all leave a page that must not be shown as if it were whole.
      bool broken = total > kMostBytes;
      char block[8192];
      long received = 0;
      while (!broken && !shared->abandoned) {
        DWORD read = 0;
        if (!InternetReadFile(request.get(), block, sizeof block, &read)) {
          broken = true;
        } else if (read == 0) {
          broken = total > 0 && received < total;
          break;
        } else if (read > static_cast<DWORD>(kMostBytes - received)) {
          broken = true;
        } else {
          received += static_cast<long>(read);
          shared->Receive(block, read);
          if (!shared->progressPosted.exchange(true)) shared->Post(kProgress);
        }
      }
      shared->Update([&](State& s) { s.broken = broken; });
    }
  }
  shared->Update([](State& s) { s.finished = true; });
  shared->Post(kFinished);
  return 0;
}

}  // namespace albrix

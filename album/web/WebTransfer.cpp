#include "WebTransfer.h"

#include <objbase.h>
#include <urlmon.h>
#include <wininet.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace albrix {

namespace {

// More than any page the view is for: a larger answer is refused.
constexpr long kMostBytes = 32L << 20;
// A server that says nothing for this long has gone.
constexpr DWORD kPatience = 30000;
enum Handle { kSession, kConnection, kRequest, kHandles };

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

struct WebTransfer::Shared {
  std::wstring url;
  HWND window;
  UINT message;
  LPARAM id;
  Kind kind;
  std::shared_ptr<WebBudget> budget;
  std::atomic<bool> abandoned{false};
  std::atomic<bool> progressPosted{false};
  mutable std::mutex lock;
  State state;
  std::string body;
  WebBudget::Share bytes;
  std::shared_ptr<const WebPicture> picture;
  HINTERNET handles[kHandles] = {};  // while the thread uses them; closed by whoever comes first
  bool waiting = false;              // the request is out, its answer not yet come
  std::shared_ptr<Shared> self;      // the thread's own reference, taken over by Run

  void Post(Note note) {
    if (!abandoned) PostMessageW(window, message, note, id);
  }
  template <class F>
  void Update(F change) {
    std::lock_guard<std::mutex> guard(lock);
    change(state);
  }
  // Keeps a handle the thread opened for closing from outside; false (closing it) once abandoned.
  bool Keep(Handle which, HINTERNET handle) {
    std::lock_guard<std::mutex> guard(lock);
    if (abandoned || !handle) {
      if (handle) InternetCloseHandle(handle);
      return false;
    }
    handles[which] = handle;
    return true;
  }
  // The handle for the thread's next call, or null once abandoned.
  HINTERNET Use(Handle which) const {
    std::lock_guard<std::mutex> guard(lock);
    return abandoned ? nullptr : handles[which];
  }
  // Abandoning closes the handles of a request waiting on its server, which ends the call
  // waiting in the transfer's thread. An answer that is coming is left to that thread: closing
  // it reads away the rest of it first.
  void Close(bool abandon) {
    std::lock_guard<std::mutex> guard(lock);
    if (abandon) abandoned = true;
    if (abandon && !waiting) return;
    for (int i = kHandles - 1; i >= 0; --i)
      if (handles[i]) InternetCloseHandle(std::exchange(handles[i], nullptr));
  }
  void Waiting(bool now) {
    std::lock_guard<std::mutex> guard(lock);
    waiting = now;
  }

  void Fetch();
  void Read(HINTERNET request, long total);
  void Decode();
};

long FailureStatus(const WebTransfer::State& state) {
  if (!state.connected) return INET_E_CANNOT_CONNECT;
  if (state.status >= 400) return state.status;
  return state.broken ? INET_E_DOWNLOAD_FAILURE : 0;
}

WebTransfer::WebTransfer(const std::wstring& url, HWND window, UINT message, LPARAM id,
                         std::shared_ptr<WebBudget> budget, Kind kind)
    : shared_(std::make_shared<Shared>()) {
  shared_->url = url;
  shared_->window = window;
  shared_->message = message;
  shared_->id = id;
  shared_->kind = kind;
  shared_->bytes = budget->Empty(WebBudget::kBytes);
  shared_->budget = std::move(budget);
  if (kind == Kind::kPage) {
    Start(shared_);
    return;
  }
  std::shared_ptr<Shared> shared = shared_;
  shared_->budget->Queue([shared] { return Start(shared); });
}

WebTransfer::~WebTransfer() { shared_->Close(true); }

bool WebTransfer::Start(const std::shared_ptr<Shared>& shared) {
  if (shared->abandoned) return false;
  shared->self = shared;
  if (HANDLE thread = CreateThread(nullptr, 0, Run, shared.get(), 0, nullptr)) {
    CloseHandle(thread);
    return true;
  }
  shared->self.reset();
  shared->Update([](State& s) { s.finished = true; });
  shared->Post(kFinished);
  return false;
}

WebTransfer::State WebTransfer::Snapshot() const {
  std::lock_guard<std::mutex> guard(shared_->lock);
  return shared_->state;
}

std::string WebTransfer::TakeBody(WebBudget::Share& bytes) {
  std::lock_guard<std::mutex> guard(shared_->lock);
  bytes = std::move(shared_->bytes);
  return std::move(shared_->body);
}

std::shared_ptr<const WebPicture> WebTransfer::TakePicture() {
  std::lock_guard<std::mutex> guard(shared_->lock);
  return std::move(shared_->picture);
}

void WebTransfer::ProgressSeen() { shared_->progressPosted = false; }

// Nothing that fails here ends the program: a transfer that cannot go on is a broken one.
DWORD WINAPI WebTransfer::Run(void* parameter) {
  std::shared_ptr<Shared> shared = std::move(static_cast<Shared*>(parameter)->self);
  try {
    shared->Fetch();
    if (shared->kind == Kind::kPicture) shared->Decode();
  } catch (...) {
    shared->Update([](State& s) { s.broken = true; });
  }
  shared->Close(false);
  shared->Update([](State& s) { s.finished = true; });
  shared->Post(kFinished);
  if (shared->kind != Kind::kPage) shared->budget->Leave();
  return 0;
}

void WebTransfer::Shared::Fetch() {
  URL_COMPONENTSW parts{};
  parts.dwStructSize = sizeof parts;
  parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = 1;
  if (!InternetCrackUrlW(url.c_str(), 0, 0, &parts) || !parts.lpszHostName) return;
  const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
  std::wstring object = std::wstring(parts.lpszUrlPath ? parts.lpszUrlPath : L"", parts.dwUrlPathLength) +
                        std::wstring(parts.lpszExtraInfo ? parts.lpszExtraInfo : L"", parts.dwExtraInfoLength);
  object = object.substr(0, object.find(L'#'));  // the fragment stays with the client
  if (object.empty() || object[0] != L'/') object.insert(0, 1, L'/');
  const DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE |
                      INTERNET_FLAG_NO_UI | (parts.nScheme == INTERNET_SCHEME_HTTPS ? INTERNET_FLAG_SECURE : 0);
  if (!Keep(kSession, InternetOpenW(L"Albrix", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0))) return;
  HINTERNET session = Use(kSession);
  if (!session || !Keep(kConnection, InternetConnectW(session, host.c_str(), parts.nPort, nullptr, nullptr,
                                                      INTERNET_SERVICE_HTTP, 0, 0)))
    return;
  HINTERNET connection = Use(kConnection);
  if (!connection ||
      !Keep(kRequest, HttpOpenRequestW(connection, L"GET", object.c_str(), nullptr, nullptr, nullptr, flags, 0)))
    return;
  HINTERNET request = Use(kRequest);
  if (!request) return;
  for (const DWORD option :
       {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT}) {
    DWORD patience = kPatience;
    InternetSetOptionW(request, option, &patience, sizeof patience);
  }
  // One connection a transfer: an answer left unread (refused, abandoned) goes with its own.
  static const wchar_t kClose[] = L"Connection: close\r\n";
  Waiting(true);
  const BOOL sent = HttpSendRequestW(request, kClose, static_cast<DWORD>(wcslen(kClose)), nullptr, 0);
  Waiting(false);
  if (!sent || !(request = Use(kRequest))) return;
  const long status = QueryNumber(request, HTTP_QUERY_STATUS_CODE);
  const long total = QueryNumber(request, HTTP_QUERY_CONTENT_LENGTH);
  const std::string type = QueryText(request, HTTP_QUERY_CONTENT_TYPE);
  const std::wstring finalUrl = FinalUrl(request, url);
  Update([&](State& s) {
    s.connected = true, s.status = status, s.total = total, s.contentType = type, s.finalUrl = finalUrl;
  });
  Read(request, total);
}

// A read that fails, an answer shorter than its Content-Length, one beyond the limit or
// beyond what the view has room for: all leave a page that must not be shown as if whole.
void WebTransfer::Shared::Read(HINTERNET request, long total) {
  bool broken = total > kMostBytes || (total > 0 && !bytes.Grow(total));
  if (!broken && total > 0) body.reserve(static_cast<std::size_t>(total));
  std::vector<char> block(8192);
  long received = 0;
  while (!broken && (request = Use(kRequest))) {
    DWORD read = 0;
    if (!InternetReadFile(request, block.data(), static_cast<DWORD>(block.size()), &read)) {
      broken = true;
    } else if (read == 0) {
      broken = total > 0 && received < total;
      break;
    } else if (read > static_cast<DWORD>(kMostBytes - received) ||
               !bytes.Grow(std::max(0LL, received + static_cast<long long>(read) - bytes.Amount()))) {
      broken = true;
    } else {
      received += static_cast<long>(read);
      std::lock_guard<std::mutex> guard(lock);
      body.append(block.data(), read);
      state.received = received;
    }
    if (!broken && received > 0 && !progressPosted.exchange(true)) Post(kProgress);
  }
  Update([&](State& s) { s.broken = broken; });
}

// The pixels come from the view's budget by the picture's header, before a byte is decoded;
// the bytes go back once it is.
void WebTransfer::Shared::Decode() {
  std::string bytes;
  {
    std::lock_guard<std::mutex> guard(lock);
    if (FailureStatus(state) != 0 || abandoned) return;
    bytes = std::move(body);
  }
  const SIZE size = WebPicture::HeaderSize(bytes);
  WebBudget::Share pixels;
  if (size.cx <= 0 || size.cy <= 0 ||
      !budget->Take(WebBudget::kPixels, static_cast<long long>(size.cx) * size.cy, pixels))
    return;
  struct Com {
    const HRESULT started = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    ~Com() {
      if (SUCCEEDED(started)) CoUninitialize();
    }
  } com;
  std::shared_ptr<const WebPicture> decoded = WebPicture::Decode(bytes, std::move(pixels));
  bytes = std::string();
  std::lock_guard<std::mutex> guard(lock);
  picture = std::move(decoded);
  this->bytes.Release();
}

}  // namespace albrix

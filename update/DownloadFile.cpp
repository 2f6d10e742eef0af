#include "DownloadFile.h"

#include <windows.h>
#include <wininet.h>

#include <climits>
#include <string>

#include "AnsiText.h"
#include "Deployment.h"
#include "Handle.h"
#include "InternetHandle.h"
#include "MessageLoop.h"
#include "PlatformError.h"

namespace albrix {
namespace {

constexpr DWORD kBlockSize = 4096;
constexpr DWORD kPauseAfterBlock = 20;  // milliseconds
constexpr long kEmptyArgumentsNumber = 5;
const wchar_t kEmptyArguments[] = L"参数调用错误！所指定的参数不能为空！";
const wchar_t kNoInternet[] = L"无法链接到Internet!";

std::wstring FailedText(const std::wstring& url) { return L"下载 " + url.substr(url.rfind(L'/') + 1) + L" 失败！"; }

// The server sees the program's executable name, without its extension.
std::string AgentName() {
  wchar_t path[MAX_PATH];
  std::wstring name(path, GetModuleFileNameW(nullptr, path, MAX_PATH));
  name.erase(0, name.find_last_of(L"\\/") + 1);
  const size_t dot = name.rfind(L'.');
  if (dot != std::wstring::npos) name.erase(dot);
  return ToAnsi(name);
}

// 0 when the resource is not an HTTP one or has no status.
DWORD HttpStatus(HINTERNET resource) {
  DWORD status = 0, size = sizeof status;
  if (!HttpQueryInfoA(resource, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr)) {
    return 0;
  }
  return status;
}

// The announced Content-Length; 0 when it is missing, not a number or too large.
long AnnouncedSize(HINTERNET resource) {
  char text[1024];
  DWORD size = sizeof text;
  if (!HttpQueryInfoA(resource, HTTP_QUERY_CONTENT_LENGTH, text, &size, nullptr) || size == 0) return 0;
  long long value = 0;
  for (DWORD i = 0; i < size; ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    value = value * 10 + (text[i] - '0');
    if (value > LONG_MAX) return 0;
  }
  return static_cast<long>(value);
}

// Raised through a copy: an ending handler may replace the handler or drop this object.
template <class Handler, class... Args>
void Raise(const Handler& handler, const Args&... args) {
  Handler copy = handler;
  if (copy) copy(args...);
}

}  // namespace

DownloadFile::DownloadFile(std::wstring serverRoot) : serverRoot_(std::move(serverRoot)) {}

DownloadFile::DownloadFile() : DownloadFile(deployment::WebServerRoot()) {}

bool DownloadFile::CheckinternetConnection() const {
  return InternetCheckConnectionA(ToAnsi(serverRoot_).c_str(), FLAG_ICC_FORCE_CONNECTION, 0) != FALSE;
}

void DownloadFile::Download(const std::wstring& url, const std::wstring& fileName) {
  if (url.empty() || fileName.empty()) {
    Raise(DownloadFailed, std::wstring(kEmptyArguments), kEmptyArgumentsNumber);
    return;
  }
  std::wstring failure;
  const Ending ending = Transfer(url, fileName, failure);
  // Every handle of the transfer is closed by now.
  switch (ending) {
    case Ending::Failed:
      Raise(DownloadFailed, failure, kFailedNumber);
      break;
    case Ending::Canceled:
      cancelRequest_ = false;
      Raise(DownloadCanceled);
      break;
    case Ending::Complete:
      Raise(DownloadComplate);
      break;
  }
}

DownloadFile::Ending DownloadFile::Transfer(const std::wstring& url, const std::wstring& fileName,
                                            std::wstring& failure) {
  InternetHandle internet(InternetOpenA(AgentName().c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
  if (!internet) {
    failure = kNoInternet;
    return Ending::Failed;
  }
  InternetHandle resource(InternetOpenUrlA(internet.get(), ToAnsi(url).c_str(), nullptr, 0,
                                           INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE, 0));
  if (!resource) {
    failure = FailedText(url);
    return Ending::Failed;
  }
  const std::string file = ToAnsi(fileName);
  if (HttpStatus(resource.get()) >= 400) {
    // The server's error page is not the file, and an older copy must not pass for it.
    DeleteFileA(file.c_str());
    failure = FailedText(url);
    return Ending::Failed;
  }
  const long size = AnnouncedSize(resource.get());
  Raise(GetFileZise, size);

  DeleteFileA(file.c_str());
  Handle local(CreateFileA(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr));
  if (!local) throw PlatformError::Last();
  cancelRequest_ = false;
  long total = 0;
  char buffer[kBlockSize];
  while (!cancelRequest_) {
    DWORD read = 0;
    if (!InternetReadFile(resource.get(), buffer, kBlockSize, &read)) {
      failure = FailedText(url);
      return Ending::Failed;
    }
    if (read == 0) {
      // A connection that ends before the announced size is a broken transfer.
      if (total < size) {
        failure = FailedText(url);
        return Ending::Failed;
      }
      return Ending::Complete;
    }
    DWORD written = 0;
    if (!WriteFile(local.get(), buffer, read, &written, nullptr)) throw PlatformError::Last();
    if (written != read) throw PlatformError::Of(ERROR_HANDLE_DISK_FULL);
    total += static_cast<long>(read);
    Raise(BytesReceived, total);
    Sleep(kPauseAfterBlock);
    PumpPending();
  }
  return Ending::Canceled;
}

}  // namespace albrix

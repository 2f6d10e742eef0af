#pragma once
// A fresh folder under the system temporary folder, removed with everything in it.
#include <windows.h>
#include <shellapi.h>

#include <string>

namespace albrix::test {

class TempFolder {
 public:
  TempFolder() {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    for (unsigned n = GetTickCount() ^ GetCurrentProcessId();; ++n) {
      path_ = std::wstring(base) + L"albrix-test-" + std::to_wstring(n) + L"\\";
      if (CreateDirectoryW(path_.c_str(), nullptr)) break;
    }
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() {
    std::wstring from = path_;
    from.pop_back();
    from.push_back(L'\0');  // SHFileOperation takes a double-NUL-ended list
    SHFILEOPSTRUCTW op{};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    SHFileOperationW(&op);
  }

  // Folder path with a trailing backslash.
  const std::wstring& Path() const { return path_; }
  std::wstring operator/(const std::wstring& name) const { return path_ + name; }

 private:
  std::wstring path_;
};

}  // namespace albrix::test

#pragma once
// A control library registered with regsvr32 for one scope, as an installer registers it,
// and the registry values its registration writes.
#include <windows.h>

#include <string>

#include "Handle.h"

namespace albrix::test {

inline std::wstring FullPath(const wchar_t* file) {
  wchar_t path[MAX_PATH];
  DWORD n = GetFullPathNameW(file, MAX_PATH, path, nullptr);
  return std::wstring(path, n);
}

inline DWORD Regsvr32(const std::wstring& arguments) {
  std::wstring command = L"regsvr32.exe /s " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return DWORD(-1);
  Handle thread(process.hThread), child(process.hProcess);
  WaitForSingleObject(child.get(), INFINITE);
  DWORD code = DWORD(-1);
  GetExitCodeProcess(child.get(), &code);
  return code;
}

// Registers a library for one scope.
class Registered {
 public:
  explicit Registered(const wchar_t* file) : path_(FullPath(file)), code_(Regsvr32(L"\"" + path_ + L"\"")) {}
  Registered(const Registered&) = delete;
  Registered& operator=(const Registered&) = delete;
  ~Registered() { Unregister(); }
  DWORD Code() const { return code_; }
  const std::wstring& Path() const { return path_; }
  DWORD Unregister() {
    if (done_) return 0;
    done_ = true;
    return Regsvr32(L"/u \"" + path_ + L"\"");
  }

 private:
  std::wstring path_;
  DWORD code_;
  bool done_ = false;
};

inline std::wstring ClassKeyValue(const CLSID& clsid, const std::wstring& subkey) {
  wchar_t guid[40];
  StringFromGUID2(clsid, guid, 40);
  std::wstring key = std::wstring(L"CLSID\\") + guid + (subkey.empty() ? L"" : L"\\" + subkey);
  wchar_t value[MAX_PATH] = L"";
  LONG size = sizeof value;
  if (RegQueryValueW(HKEY_CLASSES_ROOT, key.c_str(), value, &size) != ERROR_SUCCESS) return L"<missing>";
  return value;
}

}  // namespace albrix::test

#pragma once
// Points the process's temporary folder (TMP, TEMP) at a fresh folder of its own for the
// life of the object, so a test can see every temporary file the code under test leaves.
#include <windows.h>

#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace albrix::test {

class PrivateTempFolder {
 public:
  PrivateTempFolder() : savedTmp_(Variable(L"TMP")), savedTemp_(Variable(L"TEMP")) {
    SetEnvironmentVariableW(L"TMP", folder_.Path().c_str());
    SetEnvironmentVariableW(L"TEMP", folder_.Path().c_str());
  }
  PrivateTempFolder(const PrivateTempFolder&) = delete;
  PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;
  ~PrivateTempFolder() {
    SetEnvironmentVariableW(L"TMP", savedTmp_.c_str());
    SetEnvironmentVariableW(L"TEMP", savedTemp_.c_str());
  }

  const std::wstring& Path() const { return folder_.Path(); }

  // Names of the files in the folder that start with "ALX".
  std::vector<std::wstring> AlxFiles() const {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder_.Path() + L"ALX*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do names.push_back(found.cFileName);
    while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
  }

 private:
  static std::wstring Variable(const wchar_t* name) {
    wchar_t value[MAX_PATH] = {};
    GetEnvironmentVariableW(name, value, MAX_PATH);
    return value;
  }

  std::wstring savedTmp_, savedTemp_;
  TempFolder folder_;
};

}  // namespace albrix::test

#pragma once
// Every file below a folder with its bytes, to prove that something left it exactly as it was.
#include <windows.h>

#include <map>
#include <string>

#include "support/Files.h"

namespace albrix::test {

using FolderContents = std::map<std::wstring, std::string>;  // relative path -> bytes

// The files below `folder` (ending with "\"), leaving out those `skip` answers true for;
// folders show as a path ending with "\" and no bytes, so an empty folder counts too.
template <class Skip>
FolderContents ContentsOf(const std::wstring& folder, Skip skip, const std::wstring& relative = L"") {
  FolderContents contents;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + relative + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return contents;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const std::wstring path = relative + name + (isFolder ? L"\\" : L"");
    if (skip(path)) continue;
    if (isFolder) {
      contents[path];
      for (auto& entry : ContentsOf(folder, skip, path)) contents.insert(std::move(entry));
    } else {
      contents[path] = ReadBytes(folder + path);
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return contents;
}

inline FolderContents ContentsOf(const std::wstring& folder) {
  return ContentsOf(folder, [](const std::wstring&) { return false; });
}

}  // namespace albrix::test

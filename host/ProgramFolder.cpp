/*
 * Finds the running program's full path from its module file name, then splits it at the last
 * slash or backslash. ProgramFolder keeps the folder with its separator, and ProgramName keeps the
 * file name without its last extension.
 */
#include "ProgramFolder.h"

#include <windows.h>

namespace albrix {

namespace {
std::wstring ProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A result equal to the buffer size means the path was cut short. The buffer then doubles (260
    // to 520) and the call repeats.
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}
}  // namespace

std::wstring ProgramFolder() {
  std::wstring path = ProgramPath();
  // With no separator, npos + 1 wraps to 0 and the folder is empty.
  return path.substr(0, path.find_last_of(L"\\/") + 1);
}

std::wstring ProgramName() {
  std::wstring path = ProgramPath();
  std::wstring name = path.substr(path.find_last_of(L"\\/") + 1);
  size_t dot = name.find_last_of(L'.');
  return dot == std::wstring::npos ? name : name.substr(0, dot);
}

}  // namespace albrix

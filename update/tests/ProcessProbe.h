#pragma once
// What the tests of the updater ask about their own process.
#include <windows.h>

#include <string>

namespace albrix::test {

// The folder of the running test program, with a trailing backslash: the build's program
// folder, which holds the helper programs too.
inline std::wstring ExeFolder() {
  wchar_t exe[MAX_PATH];
  std::wstring folder(exe, GetModuleFileNameW(nullptr, exe, MAX_PATH));
  folder.erase(folder.find_last_of(L'\\') + 1);
  return folder;
}

// Counts the process's open kernel handles by probing each handle value: Wine's
// GetProcessHandleCount reports nothing.
inline DWORD HandleCount() {
  DWORD count = 0, flags = 0;
  for (ULONG_PTR value = 4; value < 0x10000; value += 4) {
    if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) ++count;
  }
  return count;
}

}  // namespace albrix::test

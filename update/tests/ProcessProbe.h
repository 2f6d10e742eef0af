#pragma once
// What the tests of the updater ask about their own process.
#include <windows.h>

#include <string>

#include "support/Files.h"

namespace albrix::test {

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

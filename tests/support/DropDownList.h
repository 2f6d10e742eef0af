#pragma once
// The combo box's drop-down list as a test sees it: a top-level window of this thread.
#include <windows.h>

#include <string>

namespace albrix::test {

inline BOOL CALLBACK FindOpenList(HWND window, LPARAM found) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  if (std::wstring(name) != L"Velmo.vmComboBox.List" || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// The open drop-down list of this thread, if any.
inline HWND OpenList() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindOpenList, reinterpret_cast<LPARAM>(&found));
  return found;
}

}  // namespace albrix::test

#pragma once
// The message boxes the code under test shows on this thread: while a MessageBoxes object
// lives, a timer that also runs inside a box's own message loop reads every box (text,
// title, buttons, icon) and closes it with OK.
#include <windows.h>

#include <string>
#include <vector>

namespace albrix::test {

struct ShownBox {
  std::wstring text, title;
  bool onlyOk = false;       // an OK button and no other
  bool warningIcon = false;  // the exclamation-mark icon
};

class MessageBoxes {
 public:
  MessageBoxes() {
    Seen().clear();
    timer_ = SetTimer(nullptr, 0, 30, Look);
  }
  MessageBoxes(const MessageBoxes&) = delete;
  MessageBoxes& operator=(const MessageBoxes&) = delete;
  ~MessageBoxes() { KillTimer(nullptr, timer_); }

  const std::vector<ShownBox>& Shown() const { return Seen(); }

 private:
  static std::vector<ShownBox>& Seen() {
    thread_local std::vector<ShownBox> seen;
    return seen;
  }
  static void CALLBACK Look(HWND, UINT, UINT_PTR, DWORD) { EnumThreadWindows(GetCurrentThreadId(), ReadAndClose, 0); }
  static BOOL CALLBACK ReadAndClose(HWND window, LPARAM) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (wcscmp(name, L"#32770") != 0 || !IsWindowVisible(window)) return TRUE;
    ShownBox box;
    wchar_t text[512] = {};
    GetDlgItemTextW(window, 0xFFFF, text, 512);
    box.text = text;
    GetWindowTextW(window, text, 512);
    box.title = text;
    box.onlyOk = GetDlgItem(window, IDOK) && !GetDlgItem(window, IDCANCEL) && !GetDlgItem(window, IDYES);
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      if (HICON icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0)))
        box.warningIcon |= icon == LoadIcon(nullptr, IDI_EXCLAMATION);
    Seen().push_back(box);
    PostMessageW(window, WM_COMMAND, IDOK, 0);
    return TRUE;
  }

  UINT_PTR timer_ = 0;
};

}  // namespace albrix::test

#pragma once
// Answers the message boxes the code under test shows on this thread: a timer that runs
// inside each box's own message loop reads the box (text, title, buttons, icon) and presses
// the next queued answer, OK when none is queued.
#include <windows.h>

#include <deque>
#include <string>
#include <vector>

#include "AnsiText.h"

namespace albrix::test {

struct ShownBox {
  std::wstring text, title;
  bool ok = false, yesNo = false;
  bool question = false, warning = false, icon = false;
};

class MessageBoxes {
 public:
  MessageBoxes() {
    current = this;
    timer_ = SetTimer(nullptr, 0, 30, Look);
  }
  MessageBoxes(const MessageBoxes&) = delete;
  MessageBoxes& operator=(const MessageBoxes&) = delete;
  ~MessageBoxes() {
    KillTimer(nullptr, timer_);
    current = nullptr;
  }

  // The button pressed in the next box (IDOK, IDYES, IDNO ...).
  void Answer(int button) { answers_.push_back(button); }
  std::vector<ShownBox> shown;

 private:
  static void CALLBACK Look(HWND, UINT, UINT_PTR, DWORD) {
    if (current) EnumThreadWindows(GetCurrentThreadId(), Read, 0);
  }
  static BOOL CALLBACK Read(HWND window, LPARAM) {
    char name[32] = {};
    GetClassNameA(window, name, sizeof name);
    if (std::string(name) != "#32770" || !IsWindowVisible(window)) return TRUE;
    for (HWND seen : current->handled_)
      if (seen == window) return TRUE;  // answered, not gone yet
    current->handled_.push_back(window);
    ShownBox box;
    char text[1024] = {};
    GetDlgItemTextA(window, 0xFFFF, text, sizeof text);
    box.text = FromAnsi(text);
    GetWindowTextA(window, text, sizeof text);
    box.title = FromAnsi(text);
    box.yesNo = GetDlgItem(window, IDYES) && GetDlgItem(window, IDNO);
    box.ok = GetDlgItem(window, IDOK) && !GetDlgItem(window, IDCANCEL) && !box.yesNo;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      HICON icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
      if (!icon) continue;
      box.icon = true;
      box.question |= icon == LoadIcon(nullptr, IDI_QUESTION);
      box.warning |= icon == LoadIcon(nullptr, IDI_EXCLAMATION);
    }
    current->shown.push_back(box);
    int answer = box.yesNo ? IDNO : IDOK;
    if (!current->answers_.empty()) {
      answer = current->answers_.front();
      current->answers_.pop_front();
    }
    PostMessageW(window, WM_COMMAND, answer, 0);
    return FALSE;
  }

  static inline thread_local MessageBoxes* current = nullptr;
  UINT_PTR timer_ = 0;
  std::deque<int> answers_;
  std::vector<HWND> handled_;
};

}  // namespace albrix::test

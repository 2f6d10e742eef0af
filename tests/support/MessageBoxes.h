#pragma once
// The message boxes the code under test shows on this thread: while a MessageBoxes object
// lives, a timer that also runs inside a box's own message loop reads every box (text,
// title, buttons, icon) and presses the next queued answer: OK when none is queued, No in a
// box that asks Yes or No.
#include <windows.h>

#include <deque>
#include <string>
#include <vector>

namespace albrix::test {

struct ShownBox {
  std::wstring text, title;
  bool onlyOk = false;        // an OK button and no other
  bool yesNo = false;         // Yes and No buttons
  bool warningIcon = false;   // the exclamation-mark icon
  bool questionIcon = false;  // the question-mark icon
  bool anyIcon = false;
};

class MessageBoxes {
 public:
  MessageBoxes() {
    State().seen.clear();
    State().answers.clear();
    State().answered.clear();
    timer_ = SetTimer(nullptr, 0, 30, Look);
  }
  MessageBoxes(const MessageBoxes&) = delete;
  MessageBoxes& operator=(const MessageBoxes&) = delete;
  ~MessageBoxes() { KillTimer(nullptr, timer_); }

  const std::vector<ShownBox>& Shown() const { return State().seen; }
  // The button pressed in the next box (IDOK, IDYES, IDNO ...).
  void Answer(int button) { State().answers.push_back(button); }

 private:
  struct Boxes {
    std::vector<ShownBox> seen;
    std::deque<int> answers;
    std::vector<HWND> answered;  // pressed, not gone yet
  };
  static Boxes& State() {
    thread_local Boxes boxes;
    return boxes;
  }
  static void CALLBACK Look(HWND, UINT, UINT_PTR, DWORD) { EnumThreadWindows(GetCurrentThreadId(), ReadAndAnswer, 0); }
  static BOOL CALLBACK ReadAndAnswer(HWND window, LPARAM) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (wcscmp(name, L"#32770") != 0 || !IsWindowVisible(window)) return TRUE;
    Boxes& state = State();
    for (HWND done : state.answered)
      if (done == window) return TRUE;
    state.answered.push_back(window);
    ShownBox box;
    wchar_t text[1024] = {};
    GetDlgItemTextW(window, 0xFFFF, text, 1024);
    box.text = text;
    GetWindowTextW(window, text, 1024);
    box.title = text;
    box.yesNo = GetDlgItem(window, IDYES) && GetDlgItem(window, IDNO);
    box.onlyOk = GetDlgItem(window, IDOK) && !GetDlgItem(window, IDCANCEL) && !GetDlgItem(window, IDYES);
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      HICON icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
      if (!icon) continue;
      box.anyIcon = true;
      box.warningIcon |= icon == LoadIcon(nullptr, IDI_EXCLAMATION);
      box.questionIcon |= icon == LoadIcon(nullptr, IDI_QUESTION);
    }
    state.seen.push_back(box);
    int answer = box.yesNo ? IDNO : IDOK;
    if (!state.answers.empty()) {
      answer = state.answers.front();
      state.answers.pop_front();
    }
    PostMessageW(window, WM_COMMAND, answer, 0);
    return TRUE;
  }

  UINT_PTR timer_ = 0;
};

}  // namespace albrix::test

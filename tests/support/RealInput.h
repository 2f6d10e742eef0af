#pragma once
// Real pointer and key input through the display, as a user's reaches the program: XTest
// events sent by xdotool on the test run's X display, whose coordinates are the Wine
// desktop's. Unlike posted messages they bring mouse activation, the focus change, capture
// and characters through the keyboard layout. A test using it holds the screen lock.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>

#include "Files.h"
#include "TempFolder.h"

namespace albrix::test {

// What the thread took from its queue since the input began.
struct RealInputSeen {
  unsigned releases = 0, keyReleases = 0, chars = 0, wheels = 0;
  wchar_t lastChar = 0;
};

// Starts the display's xdotool (a program of the machine, not of the platform) with these
// arguments. A program of the host system comes without handles to wait on: when `done`
// names a file, the shell writes xdotool's exit code into it once xdotool has ended.
inline bool StartXdotool(const std::wstring& arguments, const std::wstring& done = L"") {
  std::wstring command = L"/usr/bin/xdotool " + arguments;
  if (!done.empty()) {
    using UnixFileName = char*(CDECL*)(LPCWSTR);
    static const auto unixName = reinterpret_cast<UnixFileName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* unixDone = unixName ? unixName(done.c_str()) : nullptr;
    if (!unixDone) return false;
    const std::string marker = unixDone;
    HeapFree(GetProcessHeap(), 0, unixDone);
    command += L"; echo $? > '" + std::wstring(marker.begin(), marker.end()) + L"'";
  }
  command = L"/bin/sh -c \"" + command + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(L"Z:\\bin\\sh", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    return false;
  if (process.hThread) CloseHandle(process.hThread);
  if (process.hProcess) CloseHandle(process.hProcess);
  return true;
}

class RealInput {
 public:
  // `pump` handles the thread's waiting messages as the program's own loop does.
  explicit RealInput(std::function<void()> pump) : pump_(std::move(pump)) {
    seen_ = {};
    hook_ = SetWindowsHookExW(WH_GETMESSAGE, Watch, nullptr, GetCurrentThreadId());
  }
  RealInput(const RealInput&) = delete;
  RealInput& operator=(const RealInput&) = delete;
  ~RealInput() { UnhookWindowsHookEx(hook_); }

  // A left click in the middle of the window. The pointer comes to rest there first (a
  // button pressed right after a jump can land where the pointer was); returns once the
  // thread has handled the button's release.
  void Click(HWND window) { Click(window, Middle(window)); }

  // The same at a point of the window's client area.
  void Click(HWND window, POINT at) {
    RestAt(window, at);
    const unsigned releases = seen_.releases;
    Run(L"click 1");
    Await([&] { return seen_.releases != releases; }, "the click reaches the program");
  }

  // Turns the wheel `notches` notches towards the user (away when negative) with the pointer
  // resting in the middle of the window; returns once the thread has taken every wheel message.
  void Wheel(HWND window, int notches) {
    RestIn(window);
    const unsigned wheels = seen_.wheels;
    const unsigned count = static_cast<unsigned>(notches < 0 ? -notches : notches);
    Run(L"click --repeat " + std::to_wstring(count) + L" --delay 50 " + (notches < 0 ? L"4" : L"5"));
    Await([&] { return seen_.wheels - wheels >= count; }, "the wheel reaches the program");
    pump_();
  }

  // Types each character and returns once the thread has handled it. The first key of a
  // new key mapping can be lost on its way through the display: a character that does not
  // arrive is typed again.
  void Type(const std::wstring& text) {
    for (wchar_t c : text) {
      const unsigned before = seen_.chars;
      bool arrived = false;
      for (int attempt = 0; attempt < 3 && !arrived; ++attempt) {
        Run(L"type --delay 200 " + Quoted(std::wstring(1, c)));
        arrived = Arrived(c, before);
      }
      ASSERT_TRUE(arrived) << "the character typed did not reach the program";
    }
  }

  // Presses and releases a key by its X name ("Escape", "space", "alt+m").
  void Key(const wchar_t* name) {
    const unsigned releases = seen_.keyReleases;
    Run(std::wstring(L"key ") + name);
    Await([&] { return seen_.keyReleases != releases; }, "the key reaches the program");
  }

 private:
  static inline thread_local RealInputSeen seen_;

  static LRESULT CALLBACK Watch(int code, WPARAM wp, LPARAM lp) {
    const MSG& msg = *reinterpret_cast<const MSG*>(lp);
    if (code == HC_ACTION && wp == PM_REMOVE) {
      if (msg.message == WM_LBUTTONUP) ++seen_.releases;
      if (msg.message == WM_MOUSEWHEEL) ++seen_.wheels;
      if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) ++seen_.keyReleases;
      if (msg.message == WM_CHAR) {
        ++seen_.chars;
        seen_.lastChar = static_cast<wchar_t>(msg.wParam);
      }
    }
    return CallNextHookEx(nullptr, code, wp, lp);
  }

  // The pointer comes to rest in the middle of the window.
  void RestIn(HWND window) { RestAt(window, Middle(window)); }

  // The middle of the window's whole rectangle, in its client coordinates.
  static POINT Middle(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ScreenToClient(window, &at);
    return at;
  }

  // The pointer comes to rest at a point of the window's client area.
  void RestAt(HWND window, POINT at) {
    ClientToScreen(window, &at);
    Run(L"mousemove " + std::to_wstring(at.x) + L" " + std::to_wstring(at.y));
    Await([&] {
      POINT now;
      return GetCursorPos(&now) && now.x == at.x && now.y == at.y;
    }, "the pointer reaches the window");
  }

  static std::wstring Quoted(const std::wstring& text) { return L"'" + text + L"'"; }

  // The character came (and was handled) after `before` characters; waits a while for it.
  bool Arrived(wchar_t c, unsigned before) {
    const DWORD start = GetTickCount();
    while (!(seen_.chars != before && seen_.lastChar == c)) {
      if (GetTickCount() - start > 2000) return false;
      PumpAWhile();
    }
    return true;
  }

  void Await(const std::function<bool()>& done, const char* what) {
    const DWORD start = GetTickCount();
    while (!done()) {
      ASSERT_LT(GetTickCount() - start, 10000u) << what;
      PumpAWhile();
    }
  }

  void PumpAWhile() {
    pump_();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    pump_();
  }

  // Runs xdotool with the arguments and waits until it has ended (a file of the run's own
  // folder says so); xdotool sends its events before it ends.
  void Run(const std::wstring& arguments) {
    const std::wstring done = folder_ / L"done";
    DeleteFileW(done.c_str());
    ASSERT_TRUE(StartXdotool(arguments, done)) << "real input needs Wine";
    Await([&] { return ReadBytes(done).size() > 0; }, "xdotool ends");
    ASSERT_EQ(ReadBytes(done), "0\n") << "xdotool failed (is it installed?)";
  }

  std::function<void()> pump_;
  HHOOK hook_;
  TempFolder folder_;
};

}  // namespace albrix::test

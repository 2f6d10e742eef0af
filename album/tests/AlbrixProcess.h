#pragma once
// The real Albrix.exe started from a temporary program folder that holds a copy of it and
// of the control libraries beside the test; ended when the object goes.
#include <windows.h>

#include <functional>
#include <string>

#include "AnsiText.h"
#include "Handle.h"
#include "PProfile.h"
#include "ProgramFolder.h"
#include "support/TempFolder.h"

namespace albrix::test {

// Waits until `done` holds, handling nothing else; false when it did not within `limit` ms.
inline bool WaitFor(const std::function<bool()>& done, DWORD limit = 20000) {
  for (DWORD start = GetTickCount(); !done();) {
    if (GetTickCount() - start > limit) return false;
    Sleep(20);
  }
  return true;
}

struct DescendantSearch {
  const wchar_t* className;
  BOOL(WINAPI* accept)(HWND);
  HWND found;
};

inline BOOL CALLBACK MatchDescendant(HWND window, LPARAM lp) {
  auto* search = reinterpret_cast<DescendantSearch*>(lp);
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  if (wcscmp(name, search->className) != 0 || (search->accept && !search->accept(window))) return TRUE;
  search->found = window;
  return FALSE;
}

// A descendant window of `parent` of the class given (and that `accept` takes, when given).
inline HWND DescendantOf(HWND parent, const wchar_t* className, BOOL(WINAPI* accept)(HWND) = nullptr) {
  DescendantSearch search{className, accept, nullptr};
  EnumChildWindows(parent, MatchDescendant, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// A left click at a point of a window of the program, posted as the mouse would.
inline void Click(HWND window, POINT at) {
  PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
}

class AlbrixProcess {
 public:
  AlbrixProcess() {
    for (const wchar_t* file :
         {L"Albrix.exe", L"VelmoButton.ocx", L"VelmoTooltip.ocx", L"VelmoVSBar.ocx", L"VelmoHSBar.ocx",
          L"VelmoProcessBar.ocx"})
      CopyFileW((ProgramFolder() + file).c_str(), (folder_ / file).c_str(), FALSE);
  }
  // The program run from a copy of the whole program folder `from` (ending in a backslash).
  explicit AlbrixProcess(const std::wstring& from) {
    std::wstring source = from + L"*";
    source.push_back(L'\0');  // SHFileOperation takes double-NUL-ended lists
    std::wstring target = folder_.Path();
    target.push_back(L'\0');
    SHFILEOPSTRUCTW op{};
    op.wFunc = FO_COPY;
    op.pFrom = source.c_str();
    op.pTo = target.c_str();
    op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT | FOF_NOCONFIRMMKDIR;
    SHFileOperationW(&op);
  }
  AlbrixProcess(const AlbrixProcess&) = delete;
  AlbrixProcess& operator=(const AlbrixProcess&) = delete;
  ~AlbrixProcess() { End(); }

  const TempFolder& Folder() const { return folder_; }
  std::wstring Profile() const { return folder_ / L"info.dat"; }

  // Starts the program; `desktop` names the desktop it runs on (empty: this one).
  bool Start(const std::wstring& desktop = L"") {
    End();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    desktop_ = desktop;
    std::wstring desk = desktop;
    if (!desk.empty()) startup.lpDesktop = desk.data();
    std::wstring line = L"\"" + folder_ / L"Albrix.exe" + L"\"";
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder_.Path().c_str(), &startup,
                        &info))
      return false;
    process_.reset(info.hProcess);
    CloseHandle(info.hThread);
    processId_ = info.dwProcessId;
    return true;
  }

  bool Running() const { return process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT; }
  DWORD Id() const { return processId_; }
  HANDLE Process() const { return process_.get(); }

  // The main window handle recorded in "info.dat" once start-up got that far; null if not.
  HWND RecordedWindow() const {
    std::wstring text = ReadIniString(L"PROGRAME", L"hWnd", Profile());
    return text.empty() ? nullptr : reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::stoul(text)));
  }
  // Waits until the recorded window is a window of this run of the program (an earlier
  // run's handle may still be read back for a moment); null if it does not come.
  HWND WaitForRecordedWindow() const {
    HWND window = nullptr;
    WaitFor([&] { return IsOurs(window = RecordedWindow()) || !Running(); });
    return IsOurs(window) ? window : nullptr;
  }
  bool IsOurs(HWND window) const {
    DWORD owner = 0;
    return window && GetWindowThreadProcessId(window, &owner) && owner == processId_;
  }

  // Ends the program with WM_CLOSE to its recorded window; answers its exit code, or -1
  // when it did not end.
  long Close() {
    HWND window = WaitForRecordedWindow();
    if (window) PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process_.get(), 20000) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(process_.get(), &code);
    process_.reset();
    return static_cast<long>(code);
  }

  // A top-level window of the program of the given class (and title, when given) on its
  // desktop, or null.
  HWND FindWindowOfClass(const wchar_t* className, const wchar_t* title = nullptr) const {
    Search search{className, title, processId_, nullptr};
    HDESK desk = desktop_.empty() ? GetThreadDesktop(GetCurrentThreadId())
                                  : OpenDesktopW(desktop_.c_str(), 0, FALSE, DESKTOP_ENUMERATE | DESKTOP_READOBJECTS);
    if (!desk) return nullptr;
    EnumDesktopWindows(desk, MatchClass, reinterpret_cast<LPARAM>(&search));
    if (!desktop_.empty()) CloseDesktop(desk);
    return search.found;
  }

  void End() {
    if (!process_) return;
    if (Running()) {
      TerminateProcess(process_.get(), 1);
      WaitForSingleObject(process_.get(), 5000);
    }
    process_.reset();
  }

 private:
  struct Search {
    const wchar_t* className;
    const wchar_t* title;
    DWORD processId;
    HWND found;
  };
  static BOOL CALLBACK MatchClass(HWND window, LPARAM lp) {
    auto* search = reinterpret_cast<Search*>(lp);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId) return TRUE;
    wchar_t name[64];
    GetClassNameW(window, name, 64);
    if (wcscmp(name, search->className) != 0) return TRUE;
    if (search->title) {
      char text[256] = {};
      GetWindowTextA(window, text, sizeof text);
      if (FromAnsi(text) != search->title) return TRUE;
    }
    search->found = window;
    return FALSE;
  }

  TempFolder folder_;
  std::wstring desktop_;
  Handle process_;
  DWORD processId_ = 0;
};

}  // namespace albrix::test

#pragma once
// The running album program as the updater sees it: the main window recorded in "info.dat",
// which it closes before the album's own program file is replaced, and restores or starts
// again when it is done.
#include <windows.h>

#include <string>

namespace albrix {

class AlbumWindow {
 public:
  // How long the album may take to answer WM_CLOSE, and then to end.
  static constexpr DWORD kAnswerLimit = 5000;
  static constexpr DWORD kEndLimit = 5000;

  // `profile` is the program folder's "info.dat".
  AlbumWindow(std::wstring programFolder, std::wstring profile);

  // The recorded window ("PROGRAME" "hWnd"), or null when it is no window.
  HWND Window() const;
  // The recorded program file name without ".exe" ("Albrix" when none is recorded).
  std::wstring ExeName() const;

  // Sends WM_CLOSE to the recorded window, if there is one, and waits for its process to end,
  // neither without limit; true when no album process of that window runs any more.
  bool Close() const;
  // Restores the recorded window, or starts the album program when there is none.
  void RestoreOrStart() const;

 private:
  std::wstring programFolder_;
  std::wstring profile_;
};

}  // namespace albrix

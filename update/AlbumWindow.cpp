/*
 * Reads the album's window handle and program name from its profile, closes that window with
 * bounded waits, and restores it or starts the program again.
 */
#include "AlbumWindow.h"

#include "Handle.h"
#include "PProfile.h"
#include "StartProgram.h"
#include "VersionFile.h"

namespace albrix {

AlbumWindow::AlbumWindow(std::wstring programFolder, std::wstring profile)
    : programFolder_(std::move(programFolder)), profile_(std::move(profile)) {}

HWND AlbumWindow::Window() const {
  const long number = WholeNumber(ReadIniString(L"PROGRAME", L"hWnd", profile_));
  // A negative stored number passes through unsigned long, so it widens to the handle without sign
  // extension. IsWindow then rejects a handle whose window is gone.
  HWND window = reinterpret_cast<HWND>(static_cast<UINT_PTR>(static_cast<unsigned long>(number)));
  return number != 0 && IsWindow(window) ? window : nullptr;
}

std::wstring AlbumWindow::ExeName() const {
  const std::wstring name = ReadIniString(L"PROGRAME", L"ExeName", profile_);
  return name.empty() ? L"Albrix" : name;
}

bool AlbumWindow::Close() const {
  HWND window = Window();
  if (!window) return true;
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  // The process is opened before WM_CLOSE, so it can still be waited on after its window has
  // closed.
  Handle process(OpenProcess(SYNCHRONIZE, FALSE, processId));
  DWORD_PTR answer = 0;
  // A hung album must not hang the updater.
  SendMessageTimeoutW(window, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, kAnswerLimit, &answer);
  // When the process could not be opened, the answer rests only on whether the window still
  // exists.
  if (!process) return !IsWindow(window);
  return WaitForSingleObject(process.get(), kEndLimit) == WAIT_OBJECT_0;
}

void AlbumWindow::RestoreOrStart() const {
  if (HWND window = Window()) {
    ShowWindow(window, SW_RESTORE);
    return;
  }
  // programFolder_ is joined directly to the name, so it must end with a separator; the quotes
  // keep blanks in the path together.
  StartProgram(L"\"" + programFolder_ + ExeName() + L".exe\"", SW_SHOWNORMAL);
}

}  // namespace albrix

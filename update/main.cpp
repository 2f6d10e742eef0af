// Update: the album's online updater.
#include <ole2.h>
#include <windows.h>

#include "MessageLoop.h"
#include "frmUpdate.h"

// Exit code 1 means OLE could not start and 2 means the window did not load, so no message loop
// ran.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (FAILED(OleInitialize(nullptr))) return 1;
  int code = 2;
  {
    // The inner block destroys the window before OleUninitialize runs.
    albrix::frmUpdate window;
    window.Show();
    if (window.Loaded()) code = albrix::RunMessageLoop();
  }
  OleUninitialize();
  return code;
}

// Holds Wine's desktop open while tests come and go; ended by wine-run --stop.
#include <windows.h>

// With "--ready" it returns once the desktop is up, so wine-run --start can wait for it.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  GetDesktopWindow();
  if (lstrcmpA(commandLine, "--ready") == 0) return 0;
  Sleep(INFINITE);
  return 0;
}

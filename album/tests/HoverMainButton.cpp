// Rests the mouse pointer on the album button of Albrix's main window (its handle on the
// command line) and returns once the program shows the button's tip, for the screenshot of
// the main window with a bubble. Exit code 1 when no tip showed.
#include <windows.h>

#include <cstdlib>

namespace {

HWND VisibleBubbleOf(DWORD process) {
  for (HWND window = FindWindowExA(nullptr, nullptr, "VBBubble", nullptr); window;
       window = FindWindowExA(nullptr, window, "VBBubble", nullptr)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    RECT r;
    // Shown at 0 x 0 first, then placed.
    if (owner == process && IsWindowVisible(window) && GetWindowRect(window, &r) && r.right > r.left) return window;
  }
  return nullptr;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  HWND main = reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::strtoul(commandLine, nullptr, 10)));
  RECT client;
  if (!GetClientRect(main, &client)) return 1;
  HWND back = ChildWindowFromPointEx(main, {client.right / 2, client.bottom / 2}, CWP_SKIPINVISIBLE);
  HWND button = ChildWindowFromPointEx(back, {350, 190}, CWP_SKIPINVISIBLE);  // cmdMain(1)
  RECT r;
  GetWindowRect(button, &r);
  DWORD process = 0;
  GetWindowThreadProcessId(main, &process);
  // The move is made again until the tip shows: a move the platform reports late, to where
  // the pointer was, would end the hover.
  for (int i = 0; i < 100; ++i, Sleep(50)) {
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    PostMessageW(button, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    if (VisibleBubbleOf(process)) {
      Sleep(300);  // it paints
      return 0;
    }
  }
  return 1;
}

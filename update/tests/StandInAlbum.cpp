// Stands in for the album program: it records its window as the album's in the "info.dat"
// named by its first argument, then runs until ended. Given only that, its window ignores
// WM_CLOSE, as an album that does not close. Given two more files, it closes when asked,
// after copying the first of them to the second, so that a test sees what that file held
// when the album was asked to close.
#include <windows.h>
#include <shellapi.h>

#include <string>

namespace {

// What the window copies when asked to close; null for a window that does not close.
struct Watch {
  const wchar_t* watched;
  const wchar_t* report;
};

LRESULT CALLBACK Album(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  if (message == WM_NCCREATE)
    SetWindowLongPtrW(window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
  if (message == WM_CLOSE) {
    const auto* watch = reinterpret_cast<const Watch*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!watch) return 0;
    CopyFileW(watch->watched, watch->report, FALSE);
  }
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(window, message, wp, lp);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (count != 2 && count != 4) return 2;
  const wchar_t* profile = args[1];
  Watch watch{count == 4 ? args[2] : nullptr, count == 4 ? args[3] : nullptr};
  WNDCLASSW wc{};
  wc.lpfnWndProc = Album;
  wc.hInstance = instance;
  wc.lpszClassName = L"StandInAlbum";
  RegisterClassW(&wc);
  HWND window = CreateWindowW(L"StandInAlbum", L"Stand-in", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                              instance, count == 4 ? &watch : nullptr);
  if (!window) return 1;
  const std::wstring handle = std::to_wstring(reinterpret_cast<UINT_PTR>(window));
  WritePrivateProfileStringW(L"PROGRAME", L"hWnd", handle.c_str(), profile);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  return 0;
}

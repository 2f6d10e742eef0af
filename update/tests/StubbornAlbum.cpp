// Stands in for an album program that does not close: its window ignores WM_CLOSE. It records
// its window as the album's in the "info.dat" named by its argument, then runs until ended.
#include <windows.h>
#include <shellapi.h>

#include <string>

static LRESULT CALLBACK Ignore(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  if (message == WM_CLOSE) return 0;
  return DefWindowProcW(window, message, wp, lp);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (count < 2) return 2;
  const wchar_t* profile = args[1];
  WNDCLASSW wc{};
  wc.lpfnWndProc = Ignore;
  wc.hInstance = instance;
  wc.lpszClassName = L"StubbornAlbum";
  RegisterClassW(&wc);
  HWND window = CreateWindowW(L"StubbornAlbum", L"Stubborn", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                              instance, nullptr);
  if (!window) return 1;
  const std::wstring handle = std::to_wstring(reinterpret_cast<UINT_PTR>(window));
  WritePrivateProfileStringW(L"PROGRAME", L"hWnd", handle.c_str(), profile);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  return 0;
}

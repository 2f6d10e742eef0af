// A window with Chinese text, to see the build's Wine set-up at work.
#include <windows.h>

static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      // A negative height asks for a 16-unit character height rather than a cell height, and the
      // GB2312 charset steers font mapping to a face with Chinese glyphs.
      HFONT font = CreateFontW(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, L"宋体");
      HGDIOBJ old = SelectObject(dc, font);
      const wchar_t text[] = L"集邮目录 — 构建与测试环境已就绪";
      TextOutW(dc, 20, 20, text, lstrlenW(text));
      // Selecting the old font back first keeps the new font from being deleted while the context
      // still holds it.
      SelectObject(dc, old);
      DeleteObject(font);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_DESTROY:
      // The quit message makes GetMessageW return 0, ending the loop in WinMain.
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = Proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = L"AlbrixSample";
  RegisterClassW(&wc);
  HWND hwnd = CreateWindowW(L"AlbrixSample", L"Albrix", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 480,
                            160, nullptr, nullptr, instance, nullptr);
  ShowWindow(hwnd, show);
  MSG msg;
  // Testing for > 0 ends the loop on WM_QUIT and also on an error return of -1.
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}

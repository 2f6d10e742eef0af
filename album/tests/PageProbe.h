#pragma once
// What an HTML view shows, read the way its user meets it: the page drawn into a memory
// bitmap, text dragged across, and the right-click menu.
#include <ocidl.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "ComRef.h"

namespace albrix::test {

// What `draw` draws into a 32-bit top-down memory bitmap of the size given.
inline std::vector<std::uint32_t> Drawn(int width, int height, const std::function<void(HDC)>& draw) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  draw(dc);
  GdiFlush();
  const auto* p = static_cast<const std::uint32_t*>(bits);
  std::vector<std::uint32_t> pixels(p, p + width * height);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return pixels;
}

// The view's page drawn into a memory bitmap, as printing it would.
inline std::vector<std::uint32_t> ViewPixels(IDispatch* view, int width, int height) {
  return Drawn(width, height, [&](HDC dc) {
    ComRef<IViewObject> drawing;
    view->QueryInterface(IID_IViewObject, drawing.put_void());
    RECTL bounds{0, 0, width, height};
    drawing->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, dc, &bounds, nullptr, nullptr, 0);
  });
}

inline bool menuSeen = false;

inline void CALLBACK CloseMenu(HWND, UINT, UINT_PTR, DWORD) {
  HWND menu = FindWindowW(L"#32768", nullptr);
  if (!menu || !IsWindowVisible(menu)) return;
  menuSeen = true;
  EndMenu();
}

// A right click on the view's window: true when a menu opened (it is closed again at once).
inline bool MenuOpens(HWND view) {
  menuSeen = false;
  POINT at{80, 30};
  ClientToScreen(view, &at);
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, CloseMenu);
  SendMessageW(view, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(view), MAKELPARAM(at.x, at.y));
  KillTimer(nullptr, timer);
  return menuSeen;
}

// A drag from the left edge across the line of text at `y`: true when the page then shows
// the selection colour anywhere in its first 250 x 140 pixels. The view takes the focus.
inline bool DragSelects(IDispatch* view, HWND window, int y) {
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, y));
  SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, y + 2));
  SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(150, y + 4));
  SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(150, y + 4));
  const COLORREF h = GetSysColor(COLOR_HIGHLIGHT);
  const std::uint32_t highlight = (GetRValue(h) << 16) | (GetGValue(h) << 8) | GetBValue(h);
  const auto pixels = ViewPixels(view, 250, 140);
  return std::any_of(pixels.begin(), pixels.end(), [&](std::uint32_t p) { return (p & 0xFFFFFF) == highlight; });
}

}  // namespace albrix::test

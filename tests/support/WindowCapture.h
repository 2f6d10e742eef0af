#pragma once
// A 32-bit top-down picture of a window's client area read from the screen, which a test
// checks and keeps as a build artefact (a BMP file).
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/BitmapFile.h"

namespace albrix::test {

class WindowCapture {
 public:
  WindowCapture(HWND window, int width, int height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HDC source = GetDC(window);
    HDC dc = CreateCompatibleDC(source);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    BitBlt(dc, 0, 0, width, height, source, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* p = static_cast<const std::uint32_t*>(bits);
    pixels_.assign(p, p + width * height);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(window, source);
  }
  COLORREF At(int x, int y) const {
    const std::uint32_t p = pixels_[y * width_ + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  int CountOf(COLORREF colour, const RECT& r) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += At(x, y) == colour;
    return n;
  }
  bool Save(const std::string& file) const { return SaveBitmap(file, width_, height_, pixels_); }
  // Pixels as 0x00RRGGBB, top row first.
  const std::vector<std::uint32_t>& Pixels() const { return pixels_; }

 private:
  int width_, height_;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace albrix::test

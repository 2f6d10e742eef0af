#pragma once
// A 32-bit top-down picture of a window's client area read from the screen, which a test
// checks and keeps as a build artefact (a BMP file).
#include <windows.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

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
  // Writes the picture, making the folder the file goes in when it is missing.
  bool Save(const std::string& file) const {
    CreateDirectoryA(file.substr(0, file.find_last_of("\\/")).c_str(), nullptr);
    BITMAPFILEHEADER header{};
    BITMAPINFOHEADER info{sizeof info, width_, -height_, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<std::uint32_t> opaque(pixels_);  // viewers read the fourth byte as alpha
    for (std::uint32_t& p : opaque) p |= 0xFF000000u;
    const DWORD size = DWORD(opaque.size() * 4);
    header.bfType = 0x4D42;
    header.bfOffBits = sizeof header + sizeof info;
    header.bfSize = header.bfOffBits + size;
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(reinterpret_cast<const char*>(&info), sizeof info);
    out.write(reinterpret_cast<const char*>(opaque.data()), size);
    return bool(out);
  }

 private:
  int width_, height_;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace albrix::test

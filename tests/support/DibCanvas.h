#pragma once
// A 32-bit memory canvas for tests that read drawn pixels back.
#include <windows.h>

#include "GdiObject.h"
#include "MemoryDC.h"
#include "Rgb32Rows.h"

namespace albrix {

// A 32-bit top-down DIB section; its pixels in *bits, 0x00RRGGBB each.
inline HBITMAP CreateDib(int width, int height, DWORD** bits) {
  const BITMAPINFO info = Rgb32Rows(width, height);
  void* data = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &data, nullptr, 0);
  *bits = static_cast<DWORD*>(data);
  return bitmap;
}

inline DWORD DibPixel(COLORREF colour) {
  return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

inline COLORREF FromDib(DWORD pixel) {
  return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

// A DIB section selected into a memory context, filled with one colour.
class Canvas {
 public:
  static constexpr COLORREF kBackground = RGB(1, 2, 3);

  Canvas(int width, int height, COLORREF background = kBackground)
      : bitmap_(CreateDib(width, height, &bits_)), dc_(nullptr), width_(width), height_(height) {
    dc_.Select(bitmap_.get());
    for (int i = 0; i < width * height; ++i) bits_[i] = DibPixel(background);
  }

  HDC dc() const { return dc_.get(); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // All pixels, top row first.
  const DWORD* Bits() const {
    GdiFlush();
    return bits_;
  }
  COLORREF Pixel(int x, int y) const {
    GdiFlush();
    return FromDib(bits_[y * width_ + x]);
  }

 private:
  DWORD* bits_ = nullptr;
  GdiObject<HBITMAP> bitmap_;
  MemoryDC dc_;
  int width_;
  int height_;
};

}  // namespace albrix

#pragma once
// The header of 32-bit pixel rows as GDI reads and writes them with DIB calls: blue, green,
// red and one unused byte each, the top row first.
#include <windows.h>

namespace albrix {

inline BITMAPINFO Rgb32Rows(LONG width, LONG height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

}  // namespace albrix

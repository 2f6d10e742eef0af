#pragma once
// Writes 32-bit pixels (0x00RRGGBB, top row first) as a bitmap file viewers open.
#include <windows.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace albrix::test {

inline bool SaveBitmap(const std::string& file, int width, int height, std::vector<std::uint32_t> pixels) {
  BITMAPFILEHEADER header{};
  BITMAPINFOHEADER info{sizeof info, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  for (std::uint32_t& p : pixels) p |= 0xFF000000u;  // viewers read the fourth byte as alpha
  const DWORD size = DWORD(pixels.size() * 4);
  header.bfType = 0x4D42;
  header.bfOffBits = sizeof header + sizeof info;
  header.bfSize = header.bfOffBits + size;
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&header), sizeof header);
  out.write(reinterpret_cast<const char*>(&info), sizeof info);
  out.write(reinterpret_cast<const char*>(pixels.data()), size);
  return bool(out);
}

}  // namespace albrix::test

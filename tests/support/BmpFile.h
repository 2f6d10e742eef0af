#pragma once
// Saves 32-bit top-down pixels (0x00RRGGBB) as a BMP file, for pictures tests leave as
// build artefacts.
#include <windows.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace albrix::test {

inline bool SaveBmp(const std::string& file, int width, int height, const std::uint32_t* pixels) {
  CreateDirectoryA(file.substr(0, file.find_last_of("\\/")).c_str(), nullptr);
  BITMAPFILEHEADER header{};
  BITMAPINFOHEADER info{sizeof info, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<std::uint32_t> opaque(pixels, pixels + width * height);  // viewers read the fourth byte as alpha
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

}  // namespace albrix::test

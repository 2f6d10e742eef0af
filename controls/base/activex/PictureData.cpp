/*
 * Checks saved picture data before a picture loader sees it, and builds that data for bitmaps.
 * Every field is taken through Read, which checks bounds first. WellFormedPictureData checks the
 * class and the header behind it, then accepts the rest if it passes either the bitmap check or
 * the icon check. BitmapPictureData writes the same layout itself, with 32-bit pixels read back
 * from the bitmap.
 */
#include "PictureData.h"

#include <olectl.h>

#include <climits>
#include <cstring>

namespace albrix {

namespace {

constexpr std::size_t kClassSize = sizeof(CLSID);

template <class T>
bool Read(const BYTE* data, std::size_t size, std::size_t at, T& value) {
  // Written as a subtraction so that a large `at` cannot wrap around. With `at` equal to size, a
  // 4-byte value fails because 0 < 4.
  if (at > size || size - at < sizeof value) return false;
  std::memcpy(&value, data + at, sizeof value);
  return true;
}

// A bitmap file: its header, an information header the loader knows, and pixels that fit.
bool WellFormedBitmap(const BYTE* data, std::size_t size) {
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  if (!Read(data, size, 0, file) || file.bfType != 0x4D42 || !Read(data, size, sizeof file, info)) return false;
  if (info.biSize != sizeof(BITMAPINFOHEADER) && info.biSize != sizeof(BITMAPV4HEADER) &&
      info.biSize != sizeof(BITMAPV5HEADER))
    return false;
  // LONG_MIN is refused because negating it below would overflow. A negative height marks a
  // top-down bitmap.
  if (info.biWidth <= 0 || info.biHeight == 0 || info.biHeight == LONG_MIN || info.biPlanes != 1) return false;
  if (info.biCompression != BI_RGB && info.biCompression != BI_BITFIELDS) return false;
  switch (info.biBitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
      break;
    default:
      return false;
  }
  // Rows are padded to whole 32-bit words, so width 10 at 24 bits gives (240 + 31) / 32 * 4 = 32
  // bytes a row.
  const unsigned long long stride = ((unsigned long long)info.biWidth * info.biBitCount + 31) / 32 * 4;
  const unsigned long long height = info.biHeight < 0 ? -(long long)info.biHeight : info.biHeight;
  return file.bfOffBits >= sizeof file + info.biSize && file.bfOffBits <= size &&
         stride * height <= size - file.bfOffBits;
}

// An icon or cursor file: its directory and images inside the data.
bool WellFormedIcon(const BYTE* data, std::size_t size) {
  WORD reserved = 1, type = 0, count = 0;
  if (!Read(data, size, 0, reserved) || !Read(data, size, 2, type) || !Read(data, size, 4, count)) return false;
  if (reserved != 0 || (type != 1 && type != 2) || count == 0) return false;
  // A 6-byte directory header comes before the 16-byte entries, each with its image size at +8 and
  // its offset at +12. Entry 1's size is read at 30.
  constexpr std::size_t kEntrySize = 16, kEntries = 6;
  for (std::size_t i = 0; i < count; ++i) {
    DWORD bytes = 0, offset = 0;
    if (!Read(data, size, kEntries + i * kEntrySize + 8, bytes) ||
        !Read(data, size, kEntries + i * kEntrySize + 12, offset))
      return false;
    if (bytes == 0 || offset > size || bytes > size - offset) return false;
  }
  return true;
}

}  // namespace

bool WellFormedPictureData(const BYTE* data, std::size_t size) {
  DWORD magic = 0, length = 0;
  // A buffer shorter than the class plus 8 bytes fails the second Read, so the subtraction cannot
  // wrap. The length must match exactly: 124 bytes need a length of 100.
  if (!Read(data, size, kClassSize, magic) || std::memcmp(&magic, "lt\0\0", 4) != 0 ||
      !Read(data, size, kClassSize + 4, length) || length != size - kClassSize - 8)
    return false;
  const BYTE* picture = data + kClassSize + 8;
  return WellFormedBitmap(picture, length) || WellFormedIcon(picture, length);
}

bool BitmapPictureData(HBITMAP bitmap, std::vector<BYTE>& data) {
  BITMAP shape{};
  if (!bitmap || !GetObjectW(bitmap, sizeof shape, &shape) || shape.bmWidth <= 0 || shape.bmHeight <= 0) return false;
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = shape.bmWidth;
  info.biHeight = shape.bmHeight;
  info.biPlanes = 1;
  info.biBitCount = 32;  // every colour as it is
  info.biCompression = BI_RGB;
  // At 32 bits a pixel rows need no padding. A 3 by 2 bitmap takes 24 bytes behind 14 + 40 header
  // bytes, so length is 78 and the data 102 bytes.
  const DWORD pixels = DWORD(shape.bmWidth) * DWORD(shape.bmHeight) * 4;
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + pixels;
  const DWORD length = file.bfSize;
  data.assign(kClassSize + 8 + length, 0);
  BYTE* at = data.data();
  std::memcpy(at, &CLSID_StdPicture, kClassSize);
  std::memcpy(at + kClassSize, "lt\0\0", 4);
  std::memcpy(at + kClassSize + 4, &length, 4);
  at += kClassSize + 8;
  std::memcpy(at, &file, sizeof file);
  std::memcpy(at + sizeof file, &info, sizeof info);
  HDC screen = GetDC(nullptr);
  // The rows land right after the headers, and the information header doubles as the format
  // requested, which has no colour table at 32 bits under BI_RGB.
  const int rows = GetDIBits(screen, bitmap, 0, UINT(shape.bmHeight), at + file.bfOffBits,
                             reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return rows == shape.bmHeight;
}

}  // namespace albrix

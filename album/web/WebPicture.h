#pragma once
// A picture of a page (BMP, GIF, JPEG, PNG), decoded by the platform's imaging component
// into premultiplied 32-bit pixels held in memory (no window-system object, however many a
// page has) and drawn with its transparency.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace albrix {

class WebPicture {
 public:
  // Null when the bytes are no picture the platform reads, or one too large to keep.
  static std::unique_ptr<WebPicture> Decode(const std::string& bytes);

  SIZE Size() const { return size_; }
  long long Pixels() const { return static_cast<long long>(size_.cx) * size_.cy; }
  // Stretched to the box.
  void Draw(HDC dc, const RECT& box) const;

 private:
  WebPicture(SIZE size, std::vector<std::uint32_t> pixels);
  BITMAPINFO Header() const;

  SIZE size_;
  std::vector<std::uint32_t> pixels_;  // top row first
  bool opaque_;
};

}  // namespace albrix

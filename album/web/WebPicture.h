#pragma once
// A picture of a page (BMP, GIF, JPEG, PNG), decoded by the platform's imaging component
// into a 32-bit premultiplied bitmap and drawn with its transparency.
#include <windows.h>

#include <memory>
#include <string>

#include "GdiObject.h"

namespace albrix {

class WebPicture {
 public:
  // Null when the bytes are no picture the platform reads, or one too large to keep.
  static std::unique_ptr<WebPicture> Decode(const std::string& bytes);

  SIZE Size() const { return size_; }
  // Stretched to the box.
  void Draw(HDC dc, const RECT& box) const;

 private:
  WebPicture(HBITMAP bitmap, SIZE size) : bitmap_(bitmap), size_(size) {}

  GdiObject<HBITMAP> bitmap_;
  SIZE size_;
};

}  // namespace albrix

#pragma once
// A picture of a page (BMP, GIF, JPEG, PNG), decoded by the platform's imaging component
// into premultiplied 32-bit pixels held in memory (no window-system object, however many a
// page has) and drawn with its transparency. Its pixels hold their share of the view's budget.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "WebBudget.h"

namespace albrix {

class WebPicture {
 public:
  // The size its header gives (BMP, GIF, JPEG, PNG), read without decoding; 0 x 0 when the
  // bytes are none of these.
  static SIZE HeaderSize(const std::string& bytes);
  // Null when the bytes are no picture the platform reads, or one too large to keep: larger
  // than one picture may be, or than `pixels` could grow to.
  static std::unique_ptr<WebPicture> Decode(const std::string& bytes, WebBudget::Share pixels = {});

  SIZE Size() const { return size_; }
  long long Pixels() const { return static_cast<long long>(size_.cx) * size_.cy; }
  // Stretched to the box. Only the part in the device context's clip box is drawn.
  void Draw(HDC dc, const RECT& box) const;

 private:
  WebPicture(SIZE size, std::vector<std::uint32_t> pixels, WebBudget::Share share);
  void Blend(HDC dc, const RECT& box) const;

  SIZE size_;
  std::vector<std::uint32_t> pixels_;  // top row first
  bool opaque_;
  WebBudget::Share share_;
};

}  // namespace albrix

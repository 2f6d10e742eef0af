#pragma once
// A page painted on white into a memory bitmap at its top, read back pixel by pixel.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "HtmlPage.h"
#include "PageProbe.h"

namespace albrix::test {

class PagePixels {
 public:
  PagePixels(const HtmlPage& page, int width, int height)
      : width_(width), height_(height), pixels_(Drawn(width, height, [&](HDC dc) {
          PatBlt(dc, 0, 0, width, height, WHITENESS);
          page.Paint(dc, RECT{0, 0, width, height}, 0, nullptr);
        })) {}

  COLORREF At(int x, int y) const {
    const std::uint32_t p = pixels_[static_cast<std::size_t>(y * width_ + x)];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  bool Dark(int x, int y) const {
    const COLORREF c = At(x, y);
    return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128;
  }
  // The box around the pixels of a colour (dark ones for CLR_INVALID) within `area`; empty
  // when there are none.
  RECT Extent(COLORREF colour, RECT area = {0, 0, 1 << 20, 1 << 20}) const {
    RECT box{width_, height_, -1, -1};
    for (int y = std::max<int>(area.top, 0); y < std::min<int>(area.bottom, height_); ++y)
      for (int x = std::max<int>(area.left, 0); x < std::min<int>(area.right, width_); ++x)
        if (colour == CLR_INVALID ? Dark(x, y) : At(x, y) == colour)
          box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                 std::max<LONG>(box.bottom, y + 1)};
    return box.right < 0 ? RECT{} : box;
  }
  // The runs of rows holding dark pixels, top to bottom, each [first, last + 1).
  std::vector<std::pair<int, int>> InkBands() const {
    std::vector<std::pair<int, int>> bands;
    for (int y = 0; y < height_; ++y) {
      bool ink = false;
      for (int x = 0; x < width_ && !ink; ++x) ink = Dark(x, y);
      if (!ink) continue;
      if (!bands.empty() && bands.back().second == y)
        ++bands.back().second;
      else
        bands.push_back({y, y + 1});
    }
    return bands;
  }

 private:
  int width_, height_;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace albrix::test

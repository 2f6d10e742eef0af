// Every shape with its tail down and up, laid out, outlined and painted by the bubble code
// on one canvas, saved as a build artefact (SHAPES_FILE).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BubbleLayout.h"
#include "BubblePaint.h"
#include "BubbleRegion.h"
#include "BubbleTestFonts.h"
#include "support/BitmapFile.h"
#include "support/DibCanvas.h"

namespace albrix::test {
namespace {

// Lays out, outlines and paints every shape from kStdRectangle to kComicThought with its tail down
// and up, each in its own 280 x 260 cell of one canvas four cells wide, and saves the canvas as a
// bitmap at SHAPES_FILE. Each bubble goes through SplitTipText, MeasureBubble, CreateBubbleRegion
// and PaintBubble in that order, with a viewport origin and clip region moving it into its cell. A
// cell passes when it holds more than 50 pixels of the border colour, so a shape that draws
// nothing fails before the picture is looked at.
constexpr int kCellW = 280, kCellH = 260;
// borderColor is never set here, so the count below expects the default look to draw its border in
// this colour.
constexpr COLORREF kBorder = RGB(0x45, 0x94, 0xEA);

// A vertical gradient; for the height of 5 used here the last row's red and green are 0xD8 and
// 0xF0, still within a byte.
GdiObject<HBITMAP> Band(int width, int height) {
  DWORD* bits = nullptr;
  GdiObject<HBITMAP> bitmap(CreateDib(width, height, &bits));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) bits[y * width + x] = DibPixel(RGB(0x60 + 30 * y, 0xA0 + 20 * y, 0xF0));
  return bitmap;
}

TEST(BubbleShapesPictureTest, EveryShapeWithItsTailDownAndUp) {
  BubbleTestFonts fonts;
  GdiObject<HBITMAP> skin = Band(10, 5);
  Canvas canvas(4 * kCellW, 4 * kCellH, RGB(236, 240, 246));
  for (long shape = kStdRectangle; shape <= kComicThought; ++shape) {
    for (bool tailUp : {false, true}) {
      // Shape 3 with its tail up gives cell 7: column 3, row 1, origin (840, 260).
      const int cell = static_cast<int>(shape) * 2 + (tailUp ? 1 : 0);
      const POINT origin{(cell % 4) * kCellW, (cell / 4) * kCellH};
      BubbleLook look;
      look.font = fonts.normal.get();
      look.captionFont = fonts.bold.get();
      look.shape = shape;
      look.iconPosition = kIconNoShow;
      look.skin = {10, 5};
      look.skinBitmap = skin.get();
      look.transparence = 0;
      look.toolBoxWidth = 180;
      look.captionColor = RGB(255, 255, 255);
      BubbleTexts texts;
      SplitTipText(L"我的邮册$打开您的Stamvo，可以找到所有藏品的详细资料。", L"|", L"$", texts);
      BubblePlace place;
      place.size = MeasureBubble(canvas.dc(), look, texts);
      // With proposed y 20, a cursor at y 10 leaves no room above and turns the tail up, while y
      // 700 keeps it down.
      const POINT cursor{500, tailUp ? 10 : 700};
      GdiObject<HRGN> region = CreateBubbleRegion(shape, cursor, 1024, 20, place, texts);
      ASSERT_LE(place.size.cx, kCellW) << shape;
      ASSERT_LE(place.size.cy, kCellH) << shape;
      // SaveDC and RestoreDC confine this cell's viewport origin and clip region to this cell.
      const int saved = SaveDC(canvas.dc());
      SetViewportOrgEx(canvas.dc(), origin.x, origin.y, nullptr);
      if (region) {
        // Clip regions are in device units and ignore the viewport origin, so a copy of the
        // bubble's region is moved to the cell; the region passed to PaintBubble is left
        // unchanged.
        GdiObject<HRGN> clip(CreateRectRgn(0, 0, 0, 0));
        CombineRgn(clip.get(), region.get(), nullptr, RGN_COPY);
        OffsetRgn(clip.get(), origin.x, origin.y);
        SelectClipRgn(canvas.dc(), clip.get());
      }
      PaintBubble(canvas.dc(), place.size, look, texts, nullptr, region.get());
      RestoreDC(canvas.dc(), saved);
      int border = 0;
      for (int y = 0; y < kCellH; ++y)
        for (int x = 0; x < kCellW; ++x) border += canvas.Pixel(origin.x + x, origin.y + y) == kBorder;
      EXPECT_GT(border, 50) << "shape " << shape << (tailUp ? " tail up" : " tail down");
    }
  }
  const std::string file = SHAPES_FILE;
  // Makes the folder of the output file; a folder that already exists only makes the call fail,
  // which is ignored.
  CreateDirectoryA(file.substr(0, file.find_last_of("\\/")).c_str(), nullptr);
  const std::vector<std::uint32_t> pixels(canvas.Bits(), canvas.Bits() + canvas.Width() * canvas.Height());
  EXPECT_TRUE(SaveBitmap(file, canvas.Width(), canvas.Height(), pixels)) << file;
}

}  // namespace
}  // namespace albrix::test

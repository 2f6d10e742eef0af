// Colour and skin-cell helpers, checked on real bitmaps.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "GdiObject.h"
#include "PublicFunction.h"

namespace albrix {
namespace {

// A 24-bit bitmap selected into a memory DC, so colours read back exactly.
class Canvas {
 public:
  // dc_ is declared before bitmap_, so the memory DC already exists when CreateDIBSection uses it
  // here. Passing nullptr makes that DC compatible with the screen.
  Canvas(int width, int height) : dc_(CreateCompatibleDC(nullptr)) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, so row 0 is the top and GetPixel(x, y) reads the
    // pixel the tests name.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    bitmap_.reset(CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    old_ = SelectObject(dc_, bitmap_.get());
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  // The original object is selected back before the DC is deleted. bitmap_ is destroyed only after
  // this body, so the bitmap is no longer selected when its handle is freed.
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }

 private:
  HDC dc_;
  GdiObject<HBITMAP> bitmap_;
  HGDIOBJ old_ = nullptr;
};

TEST(PublicFunctionTest, SystemColoursBecomeTheirCurrentValue) {
  // The expected values come from GetSysColor at run time, so the test holds under any colour
  // scheme.
  EXPECT_EQ(TranslateColor(0x8000000F), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(TranslateColor(0x80000005), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(TranslateColor(0xFF00FF), 0xFF00FFu);
  EXPECT_EQ(TranslateColor(0x0), 0x0u);
}

TEST(PublicFunctionTest, ColourThatCannotBeTranslatedIsBlack) {
  EXPECT_EQ(TranslateColor(0x800000FF), 0u);  // no such system colour
  EXPECT_EQ(TranslateColor(0x05123456), 0u);  // no such colour form
}

TEST(PublicFunctionTest, FillSolidFillsExactlyTheRectangle) {
  Canvas canvas(20, 20);
  const RECT all{0, 0, 20, 20};
  FillSolid(canvas.dc(), all, 0xFFFFFF);
  // RECT right and bottom are exclusive: {5, 6, 15, 16} covers x 5 to 14 and y 6 to 15, and the
  // checks below probe each edge from both sides.
  FillSolid(canvas.dc(), RECT{5, 6, 15, 16}, 0xFF00FF);
  EXPECT_EQ(GetPixel(canvas.dc(), 5, 6), 0xFF00FFu);
  EXPECT_EQ(GetPixel(canvas.dc(), 14, 15), 0xFF00FFu);
  EXPECT_EQ(GetPixel(canvas.dc(), 4, 6), 0xFFFFFFu);
  EXPECT_EQ(GetPixel(canvas.dc(), 15, 15), 0xFFFFFFu);
  EXPECT_EQ(GetPixel(canvas.dc(), 14, 16), 0xFFFFFFu);

  // A system colour passed to FillSolid is translated before the fill, so the pixel matches the
  // current button-face colour.
  FillSolid(canvas.dc(), all, 0x8000000F);
  EXPECT_EQ(GetPixel(canvas.dc(), 10, 10), GetSysColor(COLOR_BTNFACE));
}

TEST(PublicFunctionTest, FillSolidKeepsNoBrush) {
  // GetGuiResources counts nothing under Wine: a leak would exhaust the GDI handle table
  // (65536 entries there, a 10000 quota on Windows) long before the loop ends.
  constexpr int kMoreThanTheHandleTable = 70000;
  Canvas canvas(4, 4);
  for (int i = 0; i < kMoreThanTheHandleTable; ++i)
    FillSolid(canvas.dc(), RECT{0, 0, 4, 4}, static_cast<OLE_COLOR>(i & 0xFFFFFF));
  std::vector<GdiObject<HBRUSH>> brushes;
  for (int i = 0; i < 100; ++i) {
    brushes.emplace_back(CreateSolidBrush(0x123456));
    ASSERT_TRUE(brushes.back()) << "handle table exhausted after " << i << " brushes";
  }
}

TEST(PublicFunctionTest, CellSizeDropsTheRemainder) {
  struct Case {
    int width, height, columns, rows, cellWidth, cellHeight;
  };
  // Each dimension is divided by its count and truncated: 65 / 4 = 16 and 70 / 4 = 17, the same as
  // for 64 x 68, and a 3 x 3 bitmap in a 4 x 4 grid gives 0 x 0.
  for (const Case& c : {Case{64, 68, 4, 4, 16, 17}, Case{65, 70, 4, 4, 16, 17},
                        Case{90, 20, 5, 1, 18, 20}, Case{3, 3, 4, 4, 0, 0}}) {
    SCOPED_TRACE(c.width);
    // Only the bitmap's dimensions matter here; its bits are left unset.
    const GdiObject<HBITMAP> bitmap(CreateBitmap(c.width, c.height, 1, 32, nullptr));
    const SIZE cell = GetCellSize(bitmap.get(), c.columns, c.rows);
    EXPECT_EQ(cell.cx, c.cellWidth);
    EXPECT_EQ(cell.cy, c.cellHeight);
  }
}

TEST(PublicFunctionTest, CellSizeOfNoBitmapOrNoCellsIsZero) {
  const SIZE none = GetCellSize(nullptr, 4, 4);
  EXPECT_EQ(none.cx, 0);
  EXPECT_EQ(none.cy, 0);
  const GdiObject<HBITMAP> bitmap(CreateBitmap(64, 68, 1, 32, nullptr));
  // With zero columns both sizes come back 0, even though rows is 4.
  const SIZE noColumns = GetCellSize(bitmap.get(), 0, 4);
  EXPECT_EQ(noColumns.cx, 0);
  EXPECT_EQ(noColumns.cy, 0);
}

}  // namespace
}  // namespace albrix

// The combo box's border styles, colour shading and row routines, read back from memory
// contexts.
#include <windows.h>

#include <gtest/gtest.h>

#include "ComboSupport.h"
#include "GuiObjectCount.h"
#include "PublicDrawBorder.h"
#include "PublicFunction.h"
#include "support/DibCanvas.h"

namespace albrix {
namespace {

// One ShadeColor input with the exact COLORREF it must give.
struct ShadeCase {
  COLORREF colour;
  float factor;
  COLORREF expected;
};

class ShadeColorTest : public testing::TestWithParam<ShadeCase> {};

TEST_P(ShadeColorTest, MovesEachChannelTowardWhiteOrBlack) {
  EXPECT_EQ(ShadeColor(GetParam().colour, GetParam().factor), GetParam().expected);
}

// For a channel of 0x58 = 88: -0.5 gives 44 (0x2C); 0.9 gives 88 + 0.9 × 167 = 238.3, rounded to
// 238 (0xEE); -0.85 gives 74.8, rounded to 75 (0x4B). These are the shades Draw3DBorder takes from
// kBorder.
INSTANTIATE_TEST_SUITE_P(
    Shades, ShadeColorTest,
    testing::Values(ShadeCase{0x585858, -0.5f, 0x2C2C2C}, ShadeCase{0x585858, 0.9f, 0xEEEEEE},
                    ShadeCase{0x585858, -0.85f, 0x4B4B4B}, ShadeCase{0x585858, -0.75f, 0x424242},
                    ShadeCase{0x585858, -0.55f, 0x303030}, ShadeCase{0xFFFFFF, 0.9f, 0xFFFFFF},
                    // 0.9 in single precision lies just below 0.9: 229.4999... rounds down.
                    ShadeCase{0, 0.9f, 0xE5E5E5}, ShadeCase{0x123456, 0.0f, 0x123456},
                    // The high byte is ignored; factors beyond 1 act as 1.
                    ShadeCase{0x7F102030, 1.0f, 0xFFFFFF}, ShadeCase{0x102030, 3.5f, 0xFFFFFF},
                    ShadeCase{0x102030, -7.0f, 0x102030}, ShadeCase{0x102030, -1.0f, 0x102030},
                    // Ties go to the even neighbour: 0x0A x 0.25 = 2.5 -> 2, 0x0E x 0.25 = 3.5 -> 4.
                    ShadeCase{RGB(10, 14, 0), -0.25f, RGB(2, 4, 0)}));

// A background no routine here draws, so an untouched pixel is told apart from a filled one.
constexpr COLORREF kPaper = RGB(1, 2, 3);
constexpr COLORREF kBack = RGB(250, 250, 240);
constexpr COLORREF kBorder = 0x585858;

// One style and hot state, with the colours expected at a corner on the frame and at a point well
// inside it.
struct BorderCase {
  const char* name;
  long style;
  bool hot;
  COLORREF corner;  // pixel (0, 0)
  COLORREF middle;  // pixel (20, 10)
};

class DrawBorderTest : public testing::TestWithParam<BorderCase> {};

TEST_P(DrawBorderTest, DrawsTheFrameOfItsStyle) {
  Canvas canvas(40, 20, kPaper);
  DrawBorder(canvas.dc(), RECT{0, 0, 40, 20}, GetParam().style, kBorder, kBack, GetParam().hot);
  EXPECT_EQ(canvas.Pixel(0, 0), GetParam().corner);
  EXPECT_EQ(canvas.Pixel(20, 10), GetParam().middle);
}

// Hot Office and 3D share the outer ring's top-left shade, 0x2C2C2C; an unknown style touches
// neither pixel, so the paper shows.
INSTANTIATE_TEST_SUITE_P(
    Styles, DrawBorderTest,
    testing::Values(BorderCase{"NoneFillsOnly", kBorderNone, true, kBack, kBack},
                    BorderCase{"FlatIsFramed", kBorderFlat, false, kBorder, kBack},
                    BorderCase{"OfficeShowsNoFrameUntilHot", kBorderOffice, false, kBack, kBack},
                    BorderCase{"OfficeHotIsSunken", kBorderOffice, true, 0x2C2C2C, kBack},
                    BorderCase{"OfficeXPColdFillsOnly", kBorderOfficeXP, false, kBack, kBack},
                    BorderCase{"OfficeXPHotIsFramed", kBorderOfficeXP, true, kBorder, kBack},
                    BorderCase{"ThreeDIsSunkenAlways", kBorder3D, false, 0x2C2C2C, kBack},
                    BorderCase{"UnknownStyleDrawsNothing", 9, true, kPaper, kPaper}),
    [](const auto& info) { return info.param.name; });

// On a 40 by 20 rectangle the outer ring lies on rows 0 and 19 and columns 0 and 39, the inner
// ring one pixel in, and (2, 2) is already fill.
TEST(Draw3DBorderTest, OuterRingIsDarkTopLeftAndLightBottomRightInnerRingDarkerThanTheBorder) {
  Canvas canvas(40, 20, kPaper);
  Draw3DBorder(canvas.dc(), RECT{0, 0, 40, 20}, kBack, kBorder);
  EXPECT_EQ(canvas.Pixel(20, 0), 0x2C2C2C);   // top
  EXPECT_EQ(canvas.Pixel(0, 10), 0x2C2C2C);   // left
  EXPECT_EQ(canvas.Pixel(20, 19), 0xEEEEEE);  // bottom
  EXPECT_EQ(canvas.Pixel(39, 10), 0xEEEEEE);  // right
  EXPECT_EQ(canvas.Pixel(20, 1), 0x4B4B4B);
  EXPECT_EQ(canvas.Pixel(1, 10), 0x4B4B4B);
  EXPECT_EQ(canvas.Pixel(20, 18), 0x424242);
  EXPECT_EQ(canvas.Pixel(38, 10), 0x424242);
  EXPECT_EQ(canvas.Pixel(2, 2), kBack);
}

// Rectangle 5, 4, 30, 14: the fill covers x 5 to 29 and y 4 to 12; the dots fall on alternate
// pixels, so only odd positions are checked.
TEST(ComboDrawTest, SelectBarFillsAllButTheLastRowInsideDotsOnePixelWider) {
  Canvas canvas(40, 20, kPaper);
  const RECT rect{5, 4, 30, 14};
  ComboSupport::DrawSelectBar(canvas.dc(), rect, 0x80000002 /* active caption */, RGB(9, 9, 9));
  const COLORREF fill = TranslateColor(0x80000002);
  EXPECT_EQ(canvas.Pixel(6, 4), fill);
  EXPECT_EQ(canvas.Pixel(29, 12), fill);
  EXPECT_EQ(canvas.Pixel(30, 12), kPaper);
  EXPECT_EQ(canvas.Pixel(5, 13), RGB(9, 9, 9));  // bottom dots on the last row, x odd
  EXPECT_EQ(canvas.Pixel(4, 5), RGB(9, 9, 9));   // left dot column at L - 1, y odd
  EXPECT_EQ(canvas.Pixel(30, 7), RGB(9, 9, 9));  // right dot column at R, y odd
  EXPECT_EQ(canvas.Pixel(7, 3), RGB(9, 9, 9));   // top dots one above
  EXPECT_EQ(canvas.Pixel(8, 3), kPaper);
}

// The expected pixels come from TranslateColor itself, so the test holds under any colour scheme;
// right and bottom are exclusive, leaving (12, 12) as paper.
TEST(ComboDrawTest, RectangleTranslatesSystemColours) {
  Canvas canvas(20, 20, kPaper);
  ComboSupport::DrawRectangle(canvas.dc(), 0x80000008, 0x80000005, RECT{2, 2, 12, 12});
  EXPECT_EQ(canvas.Pixel(2, 2), TranslateColor(0x80000008));
  EXPECT_EQ(canvas.Pixel(6, 6), TranslateColor(0x80000005));
  EXPECT_EQ(canvas.Pixel(12, 12), kPaper);
}

// Magenta marks the mask: only the one black pixel of the source reaches the target.
TEST(ComboDrawTest, MaskedCopyFromAContextLeavesMaskPixelsOut) {
  Canvas source(8, 8, RGB(255, 0, 255));
  SetPixel(source.dc(), 3, 3, RGB(0, 0, 0));
  Canvas target(8, 8, kBack);
  ComboSupport::DrawTransparent(target.dc(), 0, 0, 8, 8, source.dc(), 0, 0, RGB(255, 0, 255));
  EXPECT_EQ(target.Pixel(3, 3), RGB(0, 0, 0));
  EXPECT_EQ(target.Pixel(4, 3), kBack);
}

TEST(ComboDrawTest, ThousandsOfBordersLeaveNoGdiObjectBehind) {
  Canvas canvas(40, 20, kPaper);
  const auto drawAll = [&] {
    for (long style = 0; style < 5; ++style) DrawBorder(canvas.dc(), RECT{0, 0, 40, 20}, style, kBorder, kBack, true);
    ComboSupport::DrawSelectBar(canvas.dc(), RECT{5, 4, 30, 14}, kBack, kBorder);
  };
  // One pass before counting, so objects made once and kept for later calls are not taken for
  // leaks.
  drawAll();
  const auto before = test::GuiObjectCount::Now();
  // Two thousand passes over every style and the select bar; the GDI object count must end where
  // it started.
  for (int i = 0; i < 2000; ++i) drawAll();
  EXPECT_EQ(test::GuiObjectCount::Now().gdi, before.gdi);
}

}  // namespace
}  // namespace albrix

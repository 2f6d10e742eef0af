// Painting tips on memory contexts of a known colour, read back pixel by pixel.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "BubbleLayout.h"
#include "BubblePaint.h"
#include "BubbleTestFonts.h"
#include "ShadeColor.h"
#include "support/DibCanvas.h"

namespace albrix::test {
namespace {

// Paints bubbles onto memory canvases filled with a known paper colour and reads single pixels
// back to check the back colour, the blend, the skin band, the border shades, the icon and the
// text. PaintBubbleTest's constructor sets up one look with no icon, no skin, a plain rectangle,
// no border and no transparence. Each test changes only what it checks and calls Paint, which
// draws over the same 60 x 40 canvas each time. Parameterised suites run the skin plans and body
// alignments through one check each, and IconPlace is checked without painting. Tests that need
// the real layout call MeasureBubble first and paint onto a fresh canvas of the measured size.
constexpr SIZE kSize{60, 40};
// The canvas fill, seen wherever the bubble lets the canvas through, as at transparence 100.
constexpr COLORREF kPaper = RGB(0, 0, 200);
// Differs from the paper in every channel, so a blend lands between the two and can be told apart
// from both.
constexpr COLORREF kBack = RGB(255, 255, 255);
constexpr COLORREF kSkinColour = RGB(0, 128, 0);
// Base colour for the line border and for the bevel shades checked against ShadeColor.
constexpr COLORREF kBorder = RGB(0x45, 0x94, 0xEA);

// A bitmap of one colour, not selected anywhere.
GdiObject<HBITMAP> Solid(int width, int height, COLORREF colour) {
  DWORD* bits = nullptr;
  GdiObject<HBITMAP> bitmap(CreateDib(width, height, &bits));
  // The bits are one DWORD per pixel with no row padding, so width * height fills the whole bitmap
  // in one pass.
  for (int i = 0; i < width * height; ++i) bits[i] = DibPixel(colour);
  return bitmap;
}

// Allows each channel to differ by at most one, so the rounding of a blend does not fail an exact
// comparison.
bool Near(COLORREF a, COLORREF b) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= 1 && std::abs(GetGValue(a) - GetGValue(b)) <= 1 &&
         std::abs(GetBValue(a) - GetBValue(b)) <= 1;
}

class PaintBubbleTest : public testing::Test {
 protected:
  PaintBubbleTest() {
    look.iconPosition = kIconNoShow;
    look.skinPlan = kSkinNoShow;
    look.shape = kStdRectangle;
    look.borderStyle = 0;
    look.transparence = 0;
    look.backColor = kBack;
    // The skin bitmap is always attached; whether it is drawn depends on skinPlan and skin, which
    // UseSkin sets.
    look.skinBitmap = skin.get();
    look.font = fonts.normal.get();
    look.captionFont = fonts.bold.get();
  }
  // With no backdrop and no region, the bubble is painted onto whatever the canvas already holds,
  // as a plain shape.
  void Paint(HBITMAP backdrop = nullptr, HRGN region = nullptr) {
    PaintBubble(canvas.dc(), kSize, look, texts, backdrop, region);
  }
  void UseSkin(long plan) {
    look.skinPlan = plan;
    // The skin size matches the 10 x 5 bitmap from Solid, so the whole band is the skin colour.
    look.skin = {10, 5};
  }

  BubbleTestFonts fonts;
  // Members are built before the constructor body runs, so the look can take the skin and font
  // handles there.
  GdiObject<HBITMAP> skin = Solid(10, 5, kSkinColour);
  Canvas canvas{kSize.cx, kSize.cy, kPaper};
  BubbleLook look;
  BubbleTexts texts;
};

TEST_F(PaintBubbleTest, TransparenceZeroShowsTheBackColour) {
  Paint();
  EXPECT_EQ(kBack, canvas.Pixel(30, 20));
}

TEST_F(PaintBubbleTest, TransparenceTwentyFiveBlendsTheBackColourAtAlpha191) {
  look.transparence = 25;
  Paint();
  // Transparence 25 keeps 255 * 75 / 100 = 191 of the back colour and 64 of the paper: red and
  // green 255 * 191 / 255 = 191, blue (48705 + 12800) / 255 = 241.
  const COLORREF expected = RGB(191, 191, (255 * 191 + 200 * 64) / 255);
  EXPECT_TRUE(Near(expected, canvas.Pixel(30, 20))) << std::hex << canvas.Pixel(30, 20);
}

TEST_F(PaintBubbleTest, TransparenceHundredShowsTheBackdropAndTheSkinOnly) {
  look.transparence = 100;
  UseSkin(kSkinTopStretch);
  Paint();
  // At full transparence the back colour is gone and the paper shows, but the skin band at the top
  // is still drawn.
  EXPECT_EQ(kPaper, canvas.Pixel(30, 20));
  EXPECT_EQ(kSkinColour, canvas.Pixel(30, 2));
}

TEST_F(PaintBubbleTest, TheScreenBeneathIsPutOnBeforeTheBlend) {
  // A colour unlike the paper, so finding it proves the backdrop was copied in rather than the
  // canvas showing through.
  GdiObject<HBITMAP> beneath = Solid(kSize.cx, kSize.cy, RGB(10, 20, 30));
  look.transparence = 100;
  Paint(beneath.get());
  EXPECT_EQ(RGB(10, 20, 30), canvas.Pixel(30, 20));
  look.transparence = 150;  // a bag may hold anything: it acts as 100
  Paint(beneath.get());
  EXPECT_EQ(RGB(10, 20, 30), canvas.Pixel(30, 20));
}

// One pixel that must be skin and one that must keep the back colour for a given skin plan.
struct BandCase {
  long plan;
  POINT onSkin;
  POINT offSkin;  // {-1, -1}: the skin covers everything
};

class SkinPlanTest : public PaintBubbleTest, public testing::WithParamInterface<BandCase> {};

TEST_P(SkinPlanTest, LaysTheSkinInItsPlace) {
  UseSkin(GetParam().plan);
  Paint();
  EXPECT_EQ(kSkinColour, canvas.Pixel(GetParam().onSkin.x, GetParam().onSkin.y));
  if (GetParam().offSkin.x >= 0) {
    EXPECT_EQ(kBack, canvas.Pixel(GetParam().offSkin.x, GetParam().offSkin.y));
  }
}

// Plans 8 to 10 give no off-skin pixel because their skin covers the whole 60 x 40 bubble; the
// others check a pixel in the band against one in the middle or beside it.
INSTANTIATE_TEST_SUITE_P(
    Plans, SkinPlanTest,
    testing::Values(BandCase{0, {30, 37}, {30, 20}}, BandCase{1, {59, 36}, {30, 33}}, BandCase{2, {3, 20}, {30, 20}},
                    BandCase{3, {8, 39}, {12, 20}}, BandCase{4, {55, 20}, {30, 20}}, BandCase{5, {51, 39}, {48, 20}},
                    BandCase{6, {30, 2}, {30, 20}}, BandCase{7, {59, 4}, {30, 6}}, BandCase{8, {30, 20}, {-1, -1}},
                    BandCase{9, {30, 20}, {-1, -1}}, BandCase{10, {59, 39}, {-1, -1}}));

TEST_F(PaintBubbleTest, ASkinWithoutSizeIsNotDrawn) {
  // A zero skin width must leave even the corners, where the band plans would draw, in the back
  // colour.
  for (long plan : {1L, 3L, 5L, 7L, 10L}) {
    look.skinPlan = plan;
    look.skin = {0, 5};
    Paint();
    EXPECT_EQ(kBack, canvas.Pixel(1, 1)) << plan;
    EXPECT_EQ(kBack, canvas.Pixel(58, 38)) << plan;
  }
}

TEST_F(PaintBubbleTest, RectangularBordersByStyle) {
  look.borderColor = kBorder;
  look.borderStyle = 1;
  Paint();
  // Style 1 is a one-pixel line in the border colour at both outer corners, with the back colour
  // one pixel in.
  EXPECT_EQ(kBorder, canvas.Pixel(0, 0));
  EXPECT_EQ(kBorder, canvas.Pixel(59, 39));
  EXPECT_EQ(kBack, canvas.Pixel(1, 1));

  // Style 2 shades the back colour rather than the border colour; mid grey leaves room for both
  // factors to move it.
  look.backColor = RGB(100, 100, 100);
  look.borderStyle = 2;
  Paint();
  EXPECT_EQ(ShadeColor(look.backColor, -0.5f), canvas.Pixel(59, 39));
  EXPECT_EQ(ShadeColor(look.backColor, -0.5f), canvas.Pixel(30, 39));
  EXPECT_EQ(ShadeColor(look.backColor, 0.75f), canvas.Pixel(0, 20));
  EXPECT_EQ(ShadeColor(look.backColor, 0.75f), canvas.Pixel(30, 0));

  // The four factors in the order checked below: top, bottom, left, right.
  struct Bevel {
    long style;
    float f[4];
  };
  for (const Bevel& b : {Bevel{3, {-0.3f, 0.75f, -0.75f, 0.9f}}, Bevel{4, {-0.25f, 0.75f, -0.75f, 0.25f}}}) {
    look.borderStyle = b.style;
    Paint();
    EXPECT_EQ(ShadeColor(kBorder, b.f[0]), canvas.Pixel(30, 0)) << b.style;
    EXPECT_EQ(ShadeColor(kBorder, b.f[1]), canvas.Pixel(30, 39)) << b.style;
    // Left and right are read one pixel in, at x 1 and x 58.
    EXPECT_EQ(ShadeColor(kBorder, b.f[2]), canvas.Pixel(1, 20)) << b.style;
    EXPECT_EQ(ShadeColor(kBorder, b.f[3]), canvas.Pixel(58, 20)) << b.style;
  }
}

TEST_F(PaintBubbleTest, AShapedBubbleFramesItsRegionWhateverTheBorderStyle) {
  look.borderColor = kBorder;
  look.shape = kRoundRect;
  look.borderStyle = 2;
  // GDI regions leave out their right and bottom edges, so the region is made one wider and taller
  // to cover all 60 x 40 pixels.
  GdiObject<HRGN> region(CreateRoundRectRgn(0, 0, kSize.cx + 1, kSize.cy + 1, 13, 13));
  Paint(nullptr, region.get());
  EXPECT_EQ(kBorder, canvas.Pixel(30, 0));
  EXPECT_EQ(kBorder, canvas.Pixel(0, 20));
  // The corner pixel lies outside the rounded outline, so no frame is drawn there.
  EXPECT_NE(kBorder, canvas.Pixel(0, 0));
  EXPECT_EQ(kBack, canvas.Pixel(30, 20));
}

TEST_F(PaintBubbleTest, ABitmapIconLeavesItsMaskColourOut) {
  DWORD* bits = nullptr;
  GdiObject<HBITMAP> icon(CreateDib(4, 4, &bits));
  for (int i = 0; i < 16; ++i) bits[i] = DibPixel(RGB(255, 255, 255));
  // Index 5 and 6 are row 1, columns 1 and 2 of the 4-wide icon: the pixels checked at (1, 1) and
  // (2, 1).
  bits[5] = bits[6] = DibPixel(RGB(255, 0, 0));
  look.backColor = RGB(200, 200, 200);
  look.iconPosition = kIconTopLeft;
  look.icon = {4, 4};
  look.iconHandle = icon.get();
  look.iconMaskColor = RGB(255, 255, 255);
  Paint();
  // The icon's white pixels match the mask colour, so the back colour shows at (0, 0).
  EXPECT_EQ(RGB(200, 200, 200), canvas.Pixel(0, 0));
  EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(1, 1));
  EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(2, 1));
}

TEST_F(PaintBubbleTest, AnIconHandleIsDrawnAtItsCorner) {
  look.backColor = RGB(200, 200, 200);
  look.iconPosition = kIconDownRight;
  look.icon = {32, 32};
  look.iconHandle = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
  Paint();
  int changed = 0;
  // Counts changed pixels in the 32 x 32 square that ends at the bottom-right corner of the
  // canvas; a threshold of 50 allows for the icon's own transparent pixels.
  for (int y = 8; y < 40; ++y)
    for (int x = 28; x < 60; ++x) changed += canvas.Pixel(x, y) != RGB(200, 200, 200);
  EXPECT_GT(changed, 50);
  // A point near the top-left corner, away from the icon, keeps the back colour.
  EXPECT_EQ(RGB(200, 200, 200), canvas.Pixel(10, 4));
}

struct PlaceCase {
  long position;
  POINT expected;
};

class IconPlaceTest : public testing::TestWithParam<PlaceCase> {};

TEST_P(IconPlaceTest, PutsTheIconByItsPosition) {
  BubbleLook look;
  look.iconPosition = GetParam().position;
  look.icon = {20, 20};
  look.indent = 4;
  BubbleTexts texts;
  texts.caption = L"c";
  texts.body = L"b";
  texts.captionRect = {38, 8, 70, 24};   // 16 high
  texts.bodyRect = {12, 30, 110, 62};    // 32 high, wider than the caption
  // IconPlace only computes a point from the bubble size, look and text rectangles; nothing is
  // painted.
  const POINT at = IconPlace({120, 80}, look, texts);
  EXPECT_EQ(GetParam().expected.x, at.x);
  EXPECT_EQ(GetParam().expected.y, at.y);
}

// Top and bottom: over the body widened by the indent, (102 - 20) / 2 = 41 from 8. Left and
// right: texts 16 + 6 + 32 = 54 high, lower than ... 62 - 17 - 20 = 25.
INSTANTIATE_TEST_SUITE_P(Positions, IconPlaceTest,
                         testing::Values(PlaceCase{kIconTop, {49, 0}}, PlaceCase{kIconBottom, {49, 60}},
                                         PlaceCase{kIconLeft, {0, 25}}, PlaceCase{kIconRight, {100, 25}},
                                         PlaceCase{kIconTopLeft, {0, 0}}, PlaceCase{kIconDownLeft, {0, 60}},
                                         PlaceCase{kIconTopRight, {100, 0}}, PlaceCase{kIconDownRight, {100, 60}},
                                         PlaceCase{kIconCaption, {8, 8}}, PlaceCase{50, {0, 0}}));

TEST_F(PaintBubbleTest, ACaptionIsOutlinedInTheStrokeColourOnlyWhenStrokeIsSet) {
  constexpr COLORREF kCaption = RGB(255, 255, 0), kStroke = RGB(255, 0, 0);
  look.captionColor = kCaption;
  look.strokeColor = kStroke;
  texts.caption = L"Ab";
  texts.captionRect = {10, 8, 50, 30};
  for (const bool stroke : {true, false}) {
    look.captionStroke = stroke;
    // A fresh canvas for each pass, so the stroke pass leaves nothing for the pass without stroke.
    Canvas drawn(kSize.cx, kSize.cy, kPaper);
    PaintBubble(drawn.dc(), kSize, look, texts, nullptr, nullptr);
    int strokePixels = 0, captionPixels = 0, leftmost = kSize.cx, leftmostStroke = kSize.cx;
    for (int y = 0; y < kSize.cy; ++y)
      for (int x = 0; x < kSize.cx; ++x) {
        const COLORREF c = drawn.Pixel(x, y);
        if (c == kStroke) ++strokePixels, leftmostStroke = std::min(leftmostStroke, x);
        if (c == kCaption) ++captionPixels, leftmost = std::min(leftmost, x);
      }
    EXPECT_GT(captionPixels, 5) << stroke;
    if (stroke) {
      EXPECT_GT(strokePixels, captionPixels / 2);
      // The outline reaches exactly one column further left than the caption fill.
      EXPECT_EQ(leftmostStroke, leftmost - 1) << "one pixel out";
    } else {
      EXPECT_EQ(strokePixels, 0);
    }
  }
}

// The columns of the body's first line that hold text, the line laid out above a longer one.
struct LineColumns {
  // left and right are the text's outer columns; boxLeft and boxRight are the body rectangle's
  // first and last columns.
  int left, right, boxLeft, boxRight;
};

class BodyAlignmentTest : public PaintBubbleTest, public testing::WithParamInterface<UINT> {
 protected:
  // MeasureBubble fills texts.bodyRect, which the scan then reads; the top half of the body holds
  // only the short first line "Ab".
  LineColumns FirstLine() {
    look.alignment = GetParam();
    look.textColor = RGB(0, 0, 0);
    texts.body = L"Ab\r\nAbcdefghijk";
    const SIZE size = MeasureBubble(canvas.dc(), look, texts);
    Canvas drawn(size.cx, size.cy, kPaper);
    PaintBubble(drawn.dc(), size, look, texts, nullptr, nullptr);
    const RECT& body = texts.bodyRect;
    // left starts at the width and right at -1, so when no black pixel is found left stays above
    // right and the ASSERT below fails.
    LineColumns line{size.cx, -1, body.left, body.right - 1};
    for (int y = body.top; y < (body.top + body.bottom) / 2; ++y)
      for (int x = 0; x < size.cx; ++x)
        if (drawn.Pixel(x, y) == RGB(0, 0, 0)) line.left = std::min(line.left, x), line.right = std::max(line.right, x);
    return line;
  }
};

TEST_P(BodyAlignmentTest, AShorterLineSitsByTheAlignment) {
  const LineColumns line = FirstLine();
  ASSERT_LE(line.left, line.right) << "the first line is drawn";
  // The margins between the text and the body box on each side; a short line leaves more than 20
  // pixels in all.
  const int before = line.left - line.boxLeft, after = line.boxRight - line.right;
  ASSERT_GT(before + after, 20) << "the first line is the shorter";
  switch (GetParam()) {
    case DT_LEFT: EXPECT_LE(before, 2); break;
    case DT_CENTER: EXPECT_LE(std::abs(before - after), 3) << before << " " << after; break;
    // Covers DT_RIGHT: the text ends at most 3 pixels before the box.
    default: EXPECT_LE(after, 3); break;
  }
}

INSTANTIATE_TEST_SUITE_P(Alignments, BodyAlignmentTest, testing::Values(UINT(DT_LEFT), UINT(DT_CENTER), UINT(DT_RIGHT)),
                         [](const auto& info) {
                           return std::string(info.param == DT_LEFT ? "Left" : info.param == DT_CENTER ? "Centre" : "Right");
                         });

TEST_F(PaintBubbleTest, TwoPaintsOfOneLayoutGiveTheSamePixels) {
  look.iconPosition = kIconCaption;
  look.icon = {20, 20};
  GdiObject<HBITMAP> icon = Solid(20, 20, RGB(255, 0, 0));
  look.iconHandle = icon.get();
  look.captionColor = RGB(255, 255, 255);
  look.textColor = RGB(0, 0, 0);
  look.transparence = 25;
  // Caption icon, 25% blend and skin together, so every layer of the paint takes part in the
  // comparison.
  UseSkin(kSkinTopStretch);
  texts.caption = L"标题";
  texts.body = L"正文";
  const SIZE size = MeasureBubble(canvas.dc(), look, texts);
  // A repaint blends onto the last paint: the screen beneath, put on first, keeps it alike.
  GdiObject<HBITMAP> beneath = Solid(size.cx, size.cy, kPaper);
  Canvas first(size.cx, size.cy, kPaper), second(size.cx, size.cy, kPaper);
  PaintBubble(first.dc(), size, look, texts, beneath.get(), nullptr);
  PaintBubble(second.dc(), size, look, texts, beneath.get(), nullptr);
  // Second paint over the same canvas; the pixels must still match the single paint.
  PaintBubble(second.dc(), size, look, texts, beneath.get(), nullptr);
  int textPixels = 0;
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x) {
      // ASSERT stops at the first differing pixel instead of reporting thousands.
      ASSERT_EQ(first.Pixel(x, y), second.Pixel(x, y)) << x << "," << y;
      textPixels += first.Pixel(x, y) == RGB(0, 0, 0);
    }
  // Black body text must appear, so the comparison is not between two empty bubbles.
  EXPECT_GT(textPixels, 5);
}

}  // namespace
}  // namespace albrix::test

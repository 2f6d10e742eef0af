// The list drawing helpers, read back pixel by pixel from memory contexts.
#include <windows.h>
#include <olectl.h>

#include <gtest/gtest.h>

#include "ComRef.h"
#include "GuiObjectCount.h"
#include "ListBoxSupport.h"
#include "support/DibCanvas.h"
#include "support/TestPicture.h"

namespace albrix {
namespace {

// The colour of CellPicture's corners and of its whole first cell, passed as the mask colour.
constexpr COLORREF kMagenta = RGB(255, 0, 255);
// The background of every canvas, so a pixel still in kBack was never drawn.
constexpr COLORREF kBack = RGB(10, 120, 200);
constexpr COLORREF kMark = RGB(200, 30, 40);
// kFill is passed as the back or highlight colour and kMark as the mark; both differ from kBack,
// so each pixel can be traced to the step that drew it.
constexpr COLORREF kFill = RGB(60, 200, 90);

// A 13 x 13 cell at (13, 0) of a 26 x 13 bitmap picture: magenta corners (3 x 3), a black
// square in the middle, the rest of it pale yellow. The cell before it is all magenta.
ComRef<IPicture> CellPicture() {
  DWORD* bits = nullptr;
  HBITMAP bitmap = CreateDib(26, 13, &bits);
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 26; ++x) {
      // cx is the column within the second cell, so x = 13 gives cx = 0.
      const int cx = x - 13;
      COLORREF colour = RGB(250, 240, 160);
      // Every pixel of the first cell is magenta, and so is every pixel of the second cell whose
      // cx and y both lie outside 3..9.
      if (x < 13 || ((cx < 3 || cx > 9) && (y < 3 || y > 9)))
        colour = kMagenta;
      else if (cx >= 5 && cx <= 7 && y >= 5 && y <= 7)
        colour = RGB(0, 0, 0);
      bits[y * 26 + x] = DibPixel(colour);
    }
  return test::PictureOf(bitmap);
}

// The second cell's colour, computed by the same rule as CellPicture, so the tests check pixels
// without reading the bitmap back.
COLORREF CellColour(int cx, int y) {
  if ((cx < 3 || cx > 9) && (y < 3 || y > 9)) return kMagenta;
  if (cx >= 5 && cx <= 7 && y >= 5 && y <= 7) return RGB(0, 0, 0);
  return RGB(250, 240, 160);
}

TEST(DrawTransparentTest, MagentaCornersShowTheBackgroundAndEveryOtherPixelTheCell) {
  const ComRef<IPicture> picture = CellPicture();
  Canvas canvas(20, 20, kBack);
  // The cell lands on x 4..16 and y 5..17; (4, 5) is a magenta corner and must show kBack, while
  // (9, 10), with cx = 5 and y = 5, must be black.
  DrawTransparent(canvas.dc(), 4, 5, 13, 13, picture.get(), 13, 0, kMagenta);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      const bool inCell = x >= 4 && x < 17 && y >= 5 && y < 18;
      COLORREF expected = kBack;
      if (inCell && CellColour(x - 4, y - 5) != kMagenta) expected = CellColour(x - 4, y - 5);
      ASSERT_EQ(canvas.Pixel(x, y), expected) << x << "," << y;
    }
}

TEST(DrawTransparentTest, AMaskColourFoundNowhereCopiesTheCellUnchanged) {
  const ComRef<IPicture> picture = CellPicture();
  Canvas canvas(13, 13, kBack);
  // RGB(1, 1, 1) occurs nowhere in the picture, so every cell pixel is copied.
  DrawTransparent(canvas.dc(), 0, 0, 13, 13, picture.get(), 13, 0, RGB(1, 1, 1));
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 13; ++x) ASSERT_EQ(canvas.Pixel(x, y), CellColour(x, y)) << x << "," << y;
}

TEST(DrawTransparentTest, ACellAllInTheMaskColourLeavesTheTargetAsItWas) {
  const ComRef<IPicture> picture = CellPicture();
  Canvas canvas(13, 13, kBack);
  // Source (0, 0) is the first, all-magenta cell.
  DrawTransparent(canvas.dc(), 0, 0, 13, 13, picture.get(), 0, 0, kMagenta);
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 13; ++x) ASSERT_EQ(canvas.Pixel(x, y), kBack);
}

TEST(DrawTransparentTest, APictureThatIsNoBitmapDrawsNothing) {
  PICTDESC desc{};
  desc.cbSizeofstruct = sizeof desc;
  desc.picType = PICTYPE_ICON;
  desc.icon.hicon = LoadIcon(nullptr, IDI_APPLICATION);
  ComRef<IPicture> icon;
  // Passing FALSE as the own flag keeps the picture from destroying the system icon when it is
  // released.
  ASSERT_EQ(OleCreatePictureIndirect(&desc, IID_IPicture, FALSE, icon.put_void()), S_OK);
  Canvas canvas(16, 16, kBack);
  DrawTransparent(canvas.dc(), 0, 0, 16, 16, icon.get(), 0, 0, kMagenta);
  // A null picture must return before any drawing, like the icon.
  DrawTransparent(canvas.dc(), 0, 0, 16, 16, nullptr, 0, 0, kMagenta);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(canvas.Pixel(x, y), kBack);
}

// Every pixel of a canvas drawn by a row helper: the background colour where nothing was
// drawn, else one of the colours given.
class RowCanvas {
 public:
  // 120 x 30 leaves room around the widest row, {1, 3, 105, 20}.
  RowCanvas() : canvas_(120, 30, kBack) {}
  HDC dc() const { return canvas_.dc(); }
  // The pixels of colour in the canvas must be exactly those where inside(x, y) holds.
  template <class Inside>
  void ExpectColourWhere(COLORREF colour, Inside inside) const {
    // The check runs both ways: every pixel where inside holds must have the colour, and no other
    // pixel may have it.
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 120; ++x)
        ASSERT_EQ(canvas_.Pixel(x, y) == colour, inside(x, y)) << x << "," << y;
  }

 private:
  Canvas canvas_;
};

TEST(RowHelperTest, FocusedLineRowDrawsTwoLinesFiveBeyondEachSideAndGivesTheRectangleBack) {
  RowCanvas canvas;
  // Widening by 5 makes {1, 3, 105, 20}, so the lines lie on y = 3 and y = 19 from x = 0 through
  // 105.
  RECT rect{6, 3, 100, 20};
  DrawItemBack(canvas.dc(), rect, kFocusLine, kFill, kMark, true);
  EXPECT_EQ(rect.left, 6);
  EXPECT_EQ(rect.right, 100);
  EXPECT_EQ(rect.top, 3);
  EXPECT_EQ(rect.bottom, 20);
  canvas.ExpectColourWhere(kMark, [](int x, int y) { return (y == 3 || y == 19) && x >= 0 && x <= 105; });
  // A focused unselected Line row gets its lines and no fill.
  canvas.ExpectColourWhere(kFill, [](int, int) { return false; });
}

TEST(RowHelperTest, FocusedSelectedStandRowIsFilledInsideAFrameOfDots) {
  RowCanvas canvas;
  RECT rect{6, 3, 100, 20};
  // Widening by 3 makes {3, 3, 103, 20}.
  DrawSelectedItemBack(canvas.dc(), rect, kFocusStand, kFill, kMark, true);
  EXPECT_EQ(rect.left, 6);
  EXPECT_EQ(rect.right, 100);
  const auto dot = [](int x, int y) {
    const bool rowDot = (y == 2 || y == 19) && x >= 3 && x <= 102 && x % 2 != 0;
    const bool columnDot = (x == 3 || x == 102) && y >= 3 && y <= 19 && y % 2 != 0;
    return rowDot || columnDot;
  };
  canvas.ExpectColourWhere(kMark, dot);
  // The fill covers x 4..101 and y 3..18; dot pixels inside that area show kMark, not kFill.
  canvas.ExpectColourWhere(kFill, [&](int x, int y) { return x >= 4 && x <= 101 && y >= 3 && y <= 18 && !dot(x, y); });
}

TEST(RowHelperTest, FocusedRowWithoutFocusMarkDrawsNothingAtAll) {
  RowCanvas canvas;
  RECT rect{6, 3, 100, 20};
  // Unlike the unfocused case, a focused unselected row with no mark leaves the canvas unchanged.
  DrawItemBack(canvas.dc(), rect, kFocusNone, kFill, kMark, true);
  canvas.ExpectColourWhere(kBack, [](int, int) { return true; });
}

struct RowCase {
  const char* name;
  bool selected;
  long style;
  bool focused;
  // Rectangles are in canvas pixels with right and bottom exclusive; an empty rectangle matches no
  // pixel, because x >= 0 and x < 0 never both hold.
  RECT filled;   // the part in kFill (empty: none)
  RECT framed;   // the 1-pixel frame in kMark (empty: none)
};

class RowFillTest : public testing::TestWithParam<RowCase> {};

TEST_P(RowFillTest, FillsAndFramesTheWidenedRow) {
  const RowCase& c = GetParam();
  RowCanvas canvas;
  RECT rect{6, 3, 100, 20};
  if (c.selected)
    DrawSelectedItemBack(canvas.dc(), rect, c.style, kFill, kMark, c.focused);
  else
    DrawItemBack(canvas.dc(), rect, c.style, kFill, kMark, c.focused);
  const RECT f = c.framed;
  // True only on the edge pixels of framed, so an empty frame matches nothing.
  const auto onFrame = [&](int x, int y) {
    const bool inside = x >= f.left && x < f.right && y >= f.top && y < f.bottom;
    return inside && (x == f.left || x == f.right - 1 || y == f.top || y == f.bottom - 1);
  };
  canvas.ExpectColourWhere(kMark, onFrame);
  const RECT g = c.filled;
  // Pixels on the frame carry kMark, so they are left out of the area expected in kFill.
  canvas.ExpectColourWhere(kFill, [&](int x, int y) {
    return x >= g.left && x < g.right && y >= g.top && y < g.bottom && !onFrame(x, y);
  });
}

// Style 7 is no FocusStyle value and reaches the default branch, which draws nothing; each case's
// name becomes the test's name, so it must be a unique identifier.
INSTANTIATE_TEST_SUITE_P(
    Rows, RowFillTest,
    testing::Values(RowCase{"UnfocusedRowFillsThreeBeyondEachSide", false, kFocusStand, false, {3, 3, 103, 20}, {}},
                    RowCase{"UnfocusedLineRowFillsFiveBeyondEachSide", false, kFocusLine, false, {1, 3, 105, 20}, {}},
                    RowCase{"FocusedRectangleRowIsFramedAndFilled", false, kFocusRectangle, true, {3, 3, 103, 20},
                            {3, 3, 103, 20}},
                    RowCase{"SelectedUnfocusedRowIsHighlighted", true, kFocusRectangle, false, {3, 3, 103, 20}, {}},
                    RowCase{"SelectedFocusedRectangleRowIsFramedAndHighlighted", true, kFocusRectangle, true,
                            {3, 3, 103, 20}, {3, 3, 103, 20}},
                    RowCase{"SelectedFocusedRowWithoutMarkIsHighlighted", true, kFocusNone, true, {3, 3, 103, 20}, {}},
                    RowCase{"SelectedFocusedRowOfUnknownStyleDrawsNothing", true, 7, true, {}, {}}),
    [](const auto& info) { return info.param.name; });

TEST(RowHelperTest, SelectedFocusedLineRowIsHighlightedBetweenTwoLines) {
  RowCanvas canvas;
  RECT rect{6, 3, 100, 20};
  DrawSelectedItemBack(canvas.dc(), rect, kFocusLine, kFill, kMark, true);
  canvas.ExpectColourWhere(kMark, [](int x, int y) { return (y == 3 || y == 19) && x >= 0 && x <= 105; });
  // The fill runs on x 1..104 and is drawn first; the lines then cover y = 3 and y = 19, reaching
  // x = 0 and x = 105 beyond the fill.
  canvas.ExpectColourWhere(kFill, [](int x, int y) { return x >= 1 && x < 105 && y > 3 && y < 19; });
}

TEST(TextHeightTest, AWindowAnswersWithTheMetricsOfItsOwnFont) {
  // A height of -20 asks for a 20-pixel character height, so tmHeight must come out at 20 or more.
  HFONT font = CreateFontA(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  HWND window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  long average = 0, height = 0;
  // The window branch: the metrics come from the font set by WM_SETFONT.
  ASSERT_TRUE(GetTextHeight(window, average, height));
  Canvas canvas(4, 4);
  // The same font selected into a memory context gives the reference metrics, and it also drives
  // the device-context branch below.
  const HGDIOBJ old = SelectObject(canvas.dc(), font);
  TEXTMETRICA metrics{};
  GetTextMetricsA(canvas.dc(), &metrics);
  long dcAverage = 0, dcHeight = 0;
  ASSERT_TRUE(GetTextHeight(canvas.dc(), dcAverage, dcHeight));
  // The old object goes back into the context before the font is deleted at the end.
  SelectObject(canvas.dc(), old);
  EXPECT_EQ(height, metrics.tmHeight);
  EXPECT_EQ(average, metrics.tmAveCharWidth);
  EXPECT_EQ(dcHeight, metrics.tmHeight);
  EXPECT_GE(height, 20);
  DestroyWindow(window);
  DeleteObject(font);
}

TEST(ListBoxSupportResourceTest, ThousandsOfDrawingsLeaveNoGdiObjectBehind) {
  const ComRef<IPicture> picture = CellPicture();
  Canvas canvas(120, 30, kBack);
  const auto drawAll = [&] {
    for (long style = 0; style < 4; ++style) {
      RECT rect{6, 3, 100, 20};
      DrawItemBack(canvas.dc(), rect, style, kFill, kMark, style % 2 == 0);
      DrawSelectedItemBack(canvas.dc(), rect, style, kFill, kMark, true);
      DrawTransparent(canvas.dc(), 0, 0, 13, 13, picture.get(), 13, 0, kMagenta);
    }
  };
  // The first round is left out of the count, so objects made once on first use do not show as a
  // leak.
  drawAll();
  const auto before = test::GuiObjectCount::Now();
  // 2500 rounds of four styles run every row helper and the blit 10,000 times each, so even one
  // object left behind per call would change the count.
  for (int i = 0; i < 2500; ++i) drawAll();
  EXPECT_EQ(test::GuiObjectCount::Now().gdi, before.gdi);
}

}  // namespace
}  // namespace albrix

// The closed combo box's frame and button drawn on a memory canvas: the skin's three-band
// face and arrow, the visual style's parts, and the classic field when the visual style is off.
#include <windows.h>

#include <gtest/gtest.h>

#include "ComboFrame.h"
#include "ComboTheme.h"
#include "GdiObject.h"
#include "MemoryDC.h"
#include "ThemeAPI.h"
#include "support/DibCanvas.h"

namespace albrix::test {
namespace {

// A canvas 24 pixels high is taller than the 12-pixel strip. The face therefore has to stretch,
// and the arrow has to be centred.
constexpr int kWidth = 120, kHeight = 24;

// A 6-cell strip of 10 x 12 cells: face cells in four colours with a black top and bottom
// band, arrow cells magenta with one white pixel in the middle.
class Strip {
 public:
  // A 60 x 12 DIB holds six 10-wide cells. Cells 0 to 3 are the faces for states 0 to 3: rows 0–2
  // and 9–11 are black bands and rows 3–8 take the cell's colour, for example 30 red for cell 2.
  // Cells 4 and 5 are magenta. Cell 4 has a white pixel at column 5, row 6, and cell 5 has a grey
  // pixel there.
  Strip() : bitmap_(CreateDib(60, 12, &bits_)) {
    const COLORREF faces[] = {RGB(10, 0, 0), RGB(20, 0, 0), RGB(30, 0, 0), RGB(40, 0, 0)};
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 60; ++x) {
        const int cell = x / 10;
        COLORREF colour = RGB(255, 0, 255);
        if (cell < 4) colour = y < 3 || y >= 9 ? RGB(0, 0, 0) : faces[cell];
        if (y == 6 && x == 45) colour = RGB(255, 255, 255);
        if (y == 6 && x == 55) colour = RGB(128, 128, 128);
        bits_[y * 60 + x] = DibPixel(colour);
      }
  }
  HBITMAP Bitmap() const { return bitmap_.get(); }

 private:
  // bits_ must be declared before bitmap_. Members initialise in declaration order, so CreateDib's
  // write to bits_ would otherwise be overwritten by this nullptr.
  DWORD* bits_ = nullptr;
  GdiObject<HBITMAP> bitmap_;
};

// The border and back colours are the control's defaults (0x585858 and 0xFAFAFA as OLE_COLOR). The
// mask is the strip's magenta.
ComboFrameLook Skinned(HBITMAP strip, long state) {
  ComboFrameLook look;
  look.state = state;
  look.borderStyle = 1;
  look.border = RGB(0x58, 0x58, 0x58);
  look.back = RGB(0xFA, 0xFA, 0xFA);
  look.strip = strip;
  look.mask = RGB(255, 0, 255);
  return look;
}

// For each state, the button sits inside the 1-pixel border at x = 120 − 10 − 1 = 109. The text
// ends 3 pixels left of it. Rows 1–3 and row 20 fall in the end bands, while rows 4 and 19 show
// face cell state, coloured 10 × (state + 1). The arrow's middle pixel is checked at x = 114, row
// (24 − 12) / 2 + 6 = 12. No magenta may remain anywhere on the canvas.
TEST(ComboFrameTest, TheFaceOfTheStateIsStretchedBetweenItsEndBandsAndTheArrowIsMasked) {
  const Strip strip;
  for (long state = 0; state < 4; ++state) {
    SCOPED_TRACE(state);
    Canvas canvas(kWidth, kHeight);
    const ComboFrameParts parts = DrawComboFrame(canvas.dc(), SIZE{kWidth, kHeight}, Skinned(strip.Bitmap(), state), nullptr);
    EXPECT_EQ(parts.button.left, kWidth - 10 - 1);
    EXPECT_EQ(parts.button.top, 1);
    EXPECT_EQ(parts.text.right, parts.button.left - 3);
    const int x = parts.button.left + 2;
    EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(x, 1));
    EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(x, 3));
    EXPECT_EQ(RGB(10 * (state + 1), 0, 0), canvas.Pixel(x, 4));
    EXPECT_EQ(RGB(10 * (state + 1), 0, 0), canvas.Pixel(x, kHeight - 5));
    EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(x, kHeight - 4));
    // The arrow cell (5 when disabled) in the middle of the height, its mask colour unseen.
    const int arrowTop = (kHeight - 12) / 2;
    EXPECT_EQ(state == 3 ? RGB(128, 128, 128) : RGB(255, 255, 255), canvas.Pixel(parts.button.left + 5, arrowTop + 6));
    EXPECT_EQ(0, [&] {
      int n = 0;
      for (int y = 0; y < kHeight; ++y)
        for (int xx = 0; xx < kWidth; ++xx) n += canvas.Pixel(xx, y) == RGB(255, 0, 255);
      return n;
    }());
  }
}

// Here rows 3–8 of each face carry greens from 40 to 240, so any wrong source row or wrong scaling
// shows up. Cells from x = 40 on are all mask colour, so the arrow adds nothing.
TEST(ComboFrameTest, TheFacesMiddleRowsAreStretchedOverTheButtonsBottomLessSixRows) {
  // Six middle rows of distinct greens; the arrow cells are all mask colour.
  DWORD* bits = nullptr;
  const GdiObject<HBITMAP> strip(CreateDib(60, 12, &bits));
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 60; ++x)
      bits[y * 60 + x] = DibPixel(x >= 40 ? RGB(255, 0, 255) : y < 3 || y >= 9 ? RGB(0, 0, 0) : RGB(0, 40 * (y - 2), 0));
  Canvas drawn(kWidth, kHeight);
  const ComboFrameParts parts = DrawComboFrame(drawn.dc(), SIZE{kWidth, kHeight}, Skinned(strip.get(), 0), nullptr);
  // The middle band as a plain stretch of those rows to a height of the button's bottom - 6.
  Canvas band(10, kHeight);
  MemoryDC cells(band.dc());
  cells.Select(strip.get());
  // The reference stretches face cell 0's six middle rows to button.bottom − 6 rows. Canvas rows
  // from three below the button's top are then compared with it, starting at its first row.
  StretchBlt(band.dc(), 0, 0, 10, parts.button.bottom - 6, cells.get(), 0, 3, 10, 6, SRCCOPY);
  for (int y = parts.button.top + 3; y < parts.button.bottom - 3; ++y)
    EXPECT_EQ(band.Pixel(2, y - parts.button.top - 3), drawn.Pixel(parts.button.left + 2, y)) << "row " << y;
}

// Border style 4 moves the button's place to 120 − 10 − 2 = 108. With no button drawn, the text
// runs to kWidth − 3 and the button's area keeps the back colour.
TEST(ComboFrameTest, TheEditorOnlyStyleKeepsTheButtonsPlaceWithoutDrawingIt) {
  const Strip strip;
  Canvas canvas(kWidth, kHeight);
  ComboFrameLook look = Skinned(strip.Bitmap(), 0);
  look.button = false;
  look.borderStyle = 4;
  const ComboFrameParts parts = DrawComboFrame(canvas.dc(), SIZE{kWidth, kHeight}, look, nullptr);
  EXPECT_EQ(parts.button.left, kWidth - 10 - 2);
  EXPECT_EQ(parts.text.right, kWidth - 3);
  EXPECT_EQ(RGB(0xFA, 0xFA, 0xFA), canvas.Pixel(parts.button.left + 2, kHeight / 2));
}

TEST(ComboFrameTest, WithoutAVisualStyleTheThemedFrameIsTheClassicSunkenFieldWithTheSystemsButton) {
  // The override points ThemeAPI at a style library that cannot be loaded. Close drops any cached
  // theme handle, so the draw below goes through the override.
  const ThemeAPI::LibraryOverride classic("albrix-no-such-style.dll");
  ComboTheme::Close();
  struct Case {
    long state;
    UINT flags;
  } const cases[] = {{0, 0}, {2, DFCS_FLAT}, {3, DFCS_INACTIVE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    ComboFrameLook look;
    look.theme = true;
    look.state = c.state;
    Canvas drawn(kWidth, kHeight), expected(kWidth, kHeight);
    // Below, the expected picture is built with plain GDI: a window-colour fill, a sunken edge,
    // and a scroll-width button inset by one edge. The button is drawn with DrawFrameControl using
    // the case's flags: state 2 adds flat and state 3 adds inactive. Every pixel must match.
    const ComboFrameParts parts = DrawComboFrame(drawn.dc(), SIZE{kWidth, kHeight}, look, nullptr);
    RECT all{0, 0, kWidth, kHeight};
    FillRect(expected.dc(), &all, GetSysColorBrush(COLOR_WINDOW));
    DrawEdge(expected.dc(), &all, EDGE_SUNKEN, BF_RECT);
    const int edge = GetSystemMetrics(SM_CXEDGE);
    RECT button{kWidth - GetSystemMetrics(SM_CXVSCROLL) - edge, edge, kWidth - edge, kHeight - edge};
    EXPECT_TRUE(EqualRect(&button, &parts.button));
    EXPECT_EQ(parts.text.right, button.left - 1);
    DrawFrameControl(expected.dc(), &button, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | c.flags);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) ASSERT_EQ(expected.Pixel(x, y), drawn.Pixel(x, y)) << x << "," << y;
  }
}

// With the style present, the button is one scroll-bar width wide, ending one pixel inside the
// right edge. Every canvas pixel must differ from the blank background. Close before and after
// keeps the cached handle from leaking into other tests.
TEST(ComboFrameTest, WithAVisualStyleTheThemedFrameDrawsItsComboParts) {
  ComboTheme::Close();
  ASSERT_TRUE(ThemeAPI::ThemeEnabled()) << "the suite runs with the platform's visual style";
  ComboFrameLook look;
  look.theme = true;
  Canvas drawn(kWidth, kHeight);
  const ComboFrameParts parts = DrawComboFrame(drawn.dc(), SIZE{kWidth, kHeight}, look, nullptr);
  EXPECT_EQ(parts.button.right, kWidth - 1);
  EXPECT_EQ(parts.button.left, kWidth - GetSystemMetrics(SM_CXVSCROLL) - 1);
  int painted = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) painted += drawn.Pixel(x, y) != Canvas::kBackground;
  EXPECT_EQ(kWidth * kHeight, painted);
  ComboTheme::Close();
}

}  // namespace
}  // namespace albrix::test

// The frame's drawing in its visual-style branches: the group box for every non-zero style
// while a style is active, and the etched box with an embossed disabled caption without one.
#include <windows.h>

#include <gtest/gtest.h>

#include "FramePaint.h"
#include "PublicFunction.h"
#include "ThemeAPI.h"
#include "support/DibCanvas.h"

namespace albrix {
namespace {

constexpr int kWidth = 160, kHeight = 80;
constexpr COLORREF kBack = RGB(200, 220, 240);
constexpr RECT kCaptionText{10, 0, 30, 14};  // inside the caption box of "Files", clear of the border

int NotBack(const Canvas& canvas, const RECT& r) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += canvas.Pixel(x, y) != kBack;
  return n;
}

int CountOf(const Canvas& canvas, COLORREF colour, const RECT& r) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += canvas.Pixel(x, y) == colour;
  return n;
}

FrameLook ThemedLook(short style, bool enabled) {
  FrameLook look;
  look.caption = L"Files";
  look.theme = true;
  look.enabled = enabled;
  look.borderStyle = style;
  look.backColor = kBack;
  return look;
}

void Paint(Canvas& canvas, const FrameLook& look) {
  Selection font(canvas.dc(), GetStockObject(DEFAULT_GUI_FONT));
  PaintFrame(canvas.dc(), RECT{0, 0, kWidth, kHeight}, look);
}

TEST(FramePaintTest, WithAVisualStyleEveryNonZeroStyleIsTheGroupBox) {
  ASSERT_TRUE(ThemeAPI::ThemeEnabled());
  const RECT bottomEdge{20, kHeight - 2, kWidth - 20, kHeight};
  for (short style : {1, 2, 3, 4}) {
    Canvas canvas(kWidth, kHeight, kBack);
    Paint(canvas, ThemedLook(style, true));
    EXPECT_GT(NotBack(canvas, bottomEdge), 50) << "style " << style;
  }
  Canvas none(kWidth, kHeight, kBack);
  Paint(none, ThemedLook(0, true));
  EXPECT_EQ(0, NotBack(none, bottomEdge));
}

TEST(FramePaintTest, WithoutAVisualStyleTheBoxIsEtchedAndADisabledCaptionEmbossed) {
  const ThemeAPI::LibraryOverride classic("albrix-no-such-style.dll");
  Canvas canvas(kWidth, kHeight, kBack);
  Paint(canvas, ThemedLook(2, false));
  EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), canvas.Pixel(0, kHeight / 2));
  EXPECT_GT(CountOf(canvas, GetSysColor(COLOR_GRAYTEXT), kCaptionText), 5);
  // The copy under the grey text is in the system highlight colour (&H8000000D).
  ASSERT_NE(GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_3DHILIGHT));
  EXPECT_GT(CountOf(canvas, GetSysColor(COLOR_HIGHLIGHT), kCaptionText), 5);
  EXPECT_EQ(0, CountOf(canvas, GetSysColor(COLOR_3DHILIGHT), kCaptionText));
  Canvas enabled(kWidth, kHeight, kBack);
  Paint(enabled, ThemedLook(2, true));
  EXPECT_GT(CountOf(enabled, GetSysColor(COLOR_BTNTEXT), kCaptionText), 5);
  EXPECT_EQ(0, CountOf(enabled, GetSysColor(COLOR_HIGHLIGHT), kCaptionText));
}

}  // namespace
}  // namespace albrix

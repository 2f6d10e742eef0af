// Scroll-bar drawing, read back pixel by pixel from memory contexts: the skin (every skin
// pixel tells its cell and its offset along the bar), the visual style and the classic look.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "HSBar.h"
#include "PublicFunction.h"
#include "ScrollBarTesting.h"
#include "TestWindow.h"
#include "ThemeAPI.h"
#include "VSBar.h"

namespace albrix {
namespace {

constexpr int kThumbCell = 2;
constexpr int kGripCell = 3;
constexpr int kDisabledRow = 3;

class DrawTest : public testing::TestWithParam<Axis> {};

INSTANTIATE_TEST_SUITE_P(Axes, DrawTest, testing::Values(Axis::Vertical, Axis::Horizontal),
                         [](const auto& info) { return AxisName(info.param); });

// The parts between from and to (along the bar) that show the given cell.
int CountCell(const Rig& rig, const Canvas& canvas, int from, int to, int column, int row) {
  int count = 0;
  for (int along = from; along < to; ++along)
    for (int across = 0; across < Rig::kThick; ++across)
      count += CellOf(rig.At(canvas, along, across)) == CellCode(column, row);
  return count;
}

TEST_P(DrawTest, TiledTrackOfFortyPixelsShowsTwoCellsAndSixPixelsOfAThird) {
  Rig rig(GetParam(), 40 + 2 * Rig::kArrow);
  rig.bar().DrawControl(ScrollBarEngine::kNormal, ScrollBarEngine::kTrackBefore);
  for (int along = 17; along < 57; ++along) {
    const COLORREF pixel = rig.At(along);
    ASSERT_EQ(CellOf(pixel), CellCode(kThumbCell, kDisabledRow)) << along;
    EXPECT_EQ(OffsetOf(pixel), (along - 17) % 17) << along;
  }
  EXPECT_EQ(CellOf(rig.At(57)), CellCode(1, 0));  // the second arrow follows
}

TEST_P(DrawTest, StretchedTrackSpreadsOneCellOverTheTrack) {
  Rig rig(GetParam(), 40 + 2 * Rig::kArrow);
  rig.bar().SetStretchSkin(true);
  rig.bar().DrawControl(ScrollBarEngine::kNormal, ScrollBarEngine::kTrackBefore);
  EXPECT_LE(OffsetOf(rig.At(17)), 1);
  EXPECT_GE(OffsetOf(rig.At(56)), 15);
  for (int along = 18; along < 57; ++along)
    EXPECT_GE(OffsetOf(rig.At(along)), OffsetOf(rig.At(along - 1))) << along;
}

struct GripCase {
  const char* name;
  int length;  // of the bar
  long thumbLength;
  bool grip;
};

class GripTest : public testing::TestWithParam<std::tuple<Axis, GripCase>> {};

TEST_P(GripTest, GripOnlyOnAThumbOfAtLeastOneCell) {
  const GripCase& c = std::get<1>(GetParam());
  Rig rig(std::get<0>(GetParam()), c.length);
  ASSERT_EQ(rig.bar().ThumbLength(), c.thumbLength);
  const int thumb = CountCell(rig, rig.canvas(), 17, 17 + c.thumbLength, kThumbCell, 0);
  const int grip = CountCell(rig, rig.canvas(), 17, 17 + c.thumbLength, kGripCell, 0);
  EXPECT_EQ(thumb + grip, c.thumbLength * Rig::kThick);
  EXPECT_EQ(grip > 0, c.grip);
}

const GripCase kGrips[] = {
    {"ShorterThanACell", 176 + 34, 16, false},  // 10/110 x 176
    {"ExactlyACell", 187 + 34, 17, true},       // 10/110 x 187
};

INSTANTIATE_TEST_SUITE_P(Cases, GripTest,
                         testing::Combine(testing::Values(Axis::Vertical, Axis::Horizontal),
                                          testing::ValuesIn(kGrips)),
                         AxisAndCaseName());

TEST_P(DrawTest, ThumbHasCapsTiledMiddleAndACentredGripWithTheMaskColourTransparent) {
  // A grip whose first four pixels across are the mask colour.
  Rig rig(GetParam(), 440 + 34, [](int column, int, int, int across) {
    return column == kGripCell && across < 4;
  });
  ASSERT_EQ(rig.bar().ThumbLength(), 40);  // 10/110 x 440
  // Caps of 3, the middle tiled from the cell's pixels 3..13, end cap 14..16.
  const int expected[40] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                            3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 3,  4,  5,
                            6,  7,  8,  9,  10, 11, 12, 13, 3,  14, 15, 16};
  for (int i = 0; i < 40; ++i) {
    const COLORREF pixel = rig.At(17 + i, 1);
    ASSERT_EQ(CellOf(pixel), CellCode(kThumbCell, 0)) << i;
    EXPECT_EQ(OffsetOf(pixel), expected[i]) << i;
  }
  // The grip at 17 + (40 - 17) \ 2 = 28, outside its masked strip.
  EXPECT_EQ(CellOf(rig.At(27, 8)), CellCode(kThumbCell, 0));
  for (int i = 0; i < 17; ++i) {
    ASSERT_EQ(CellOf(rig.At(28 + i, 8)), CellCode(kGripCell, 0)) << i;
    EXPECT_EQ(OffsetOf(rig.At(28 + i, 8)), i);
  }
  EXPECT_EQ(CellOf(rig.At(45, 8)), CellCode(kThumbCell, 0));
  EXPECT_EQ(CountCell(rig, rig.canvas(), 0, 474, kGripCell, 0), 17 * (Rig::kThick - 4));
}

TEST_P(DrawTest, DisabledStateDrawsDisabledArrowsAndNoThumb) {
  Rig rig(GetParam(), 200);
  const auto canvas = rig.FreshCanvas();
  rig.bar().DrawControl(ScrollBarEngine::kDisabled, ScrollBarEngine::kAllParts, canvas->dc());
  EXPECT_EQ(CountCell(rig, *canvas, 0, 17, 0, kDisabledRow), 17 * Rig::kThick);
  EXPECT_EQ(CountCell(rig, *canvas, 183, 200, 1, kDisabledRow), 17 * Rig::kThick);
  EXPECT_EQ(CountCell(rig, *canvas, 17, 183, kThumbCell, kDisabledRow), 166 * Rig::kThick);
}

TEST_P(DrawTest, BarTooShortForAThumbShowsArrowsAndTrackOnly) {
  Rig rig(GetParam(), 2 * 3 + 2 * Rig::kArrow);
  const auto canvas = rig.FreshCanvas();
  rig.bar().DrawControl(ScrollBarEngine::kNormal, ScrollBarEngine::kAllParts, canvas->dc());
  EXPECT_EQ(CountCell(rig, *canvas, 0, 17, 0, 0), 17 * Rig::kThick);
  EXPECT_EQ(CountCell(rig, *canvas, 17, 23, kThumbCell, kDisabledRow), 6 * Rig::kThick);
  EXPECT_EQ(CountCell(rig, *canvas, 23, 40, 1, 0), 17 * Rig::kThick);
}

TEST_P(DrawTest, PartialDrawingKeepsTheRestOfTheTarget) {
  Rig rig(GetParam(), 200);
  const auto canvas = rig.FreshCanvas();
  rig.bar().DrawControl(ScrollBarEngine::kHot, ScrollBarEngine::kFirstArrow, canvas->dc());
  EXPECT_EQ(CountCell(rig, *canvas, 0, 17, 0, ScrollBarEngine::kHot), 17 * Rig::kThick);
  for (int along = 17; along < 200; along += 7)
    EXPECT_EQ(rig.At(*canvas, along), Canvas::kBackground) << along;
  EXPECT_EQ(canvas->Pixel(0, 0), Canvas::kBackground);  // outside the bar
}

TEST_P(DrawTest, HeldTrackDrawsItsHalfPressedAroundTheThumb) {
  Rig rig(GetParam(), 200);
  rig.bar().SetValue(50);  // thumb at 92..107
  rig.Down(150);
  EXPECT_EQ(CountCell(rig, rig.canvas(), 17, 92, kThumbCell, kDisabledRow), 75 * Rig::kThick);
  EXPECT_EQ(CountCell(rig, rig.canvas(), 107, 183, kGripCell, kDisabledRow), 76 * Rig::kThick);
  EXPECT_EQ(CountCell(rig, rig.canvas(), 92, 107, kThumbCell, 0), 15 * Rig::kThick);
  rig.Up(150);
  EXPECT_EQ(CountCell(rig, rig.canvas(), 107, 183, kThumbCell, kDisabledRow), 76 * Rig::kThick);
}

TEST_P(DrawTest, PressedThumbUsesThePressedRow) {
  Rig rig(GetParam(), 200);
  rig.Down(20);
  EXPECT_EQ(CountCell(rig, rig.canvas(), 17, 32, kThumbCell, ScrollBarEngine::kPressed),
            15 * Rig::kThick);
}

TEST(ScrollBarWindowTest, DrawsIntoTheWindowWhenNoContextIsGiven) {
  const Skin skin(Axis::Vertical, 17, 16);
  TestWindow window(0, 0, 16, 100);
  ShowWindow(window.get(), SW_SHOWNOACTIVATE);
  VSBar bar;
  bar.SetSkinHandle(skin.get());
  bar.SetClientRect(0, 0, 16, 100);
  bar.SetHwnd(window.get());
  bar.DrawControl(ScrollBarEngine::kNormal, ScrollBarEngine::kAllParts);
  HDC dc = GetDC(window.get());
  EXPECT_EQ(CellOf(GetPixel(dc, 8, 5)), CellCode(0, 0));
  EXPECT_EQ(CellOf(GetPixel(dc, 8, 95)), CellCode(1, 0));
  ReleaseDC(window.get(), dc);
}

// A system-metrics bar against the right or bottom edge of a 40 x 200 or 200 x 40 canvas.
class SystemLookTest : public testing::TestWithParam<Axis> {
 protected:
  std::unique_ptr<Canvas> Draw() {
    const bool vertical = GetParam() == Axis::Vertical;
    auto canvas = std::make_unique<Canvas>(vertical ? 40 : 200, vertical ? 200 : 40);
    std::unique_ptr<ScrollBarEngine> bar;
    if (vertical)
      bar = std::make_unique<VSBar>();
    else
      bar = std::make_unique<HSBar>();
    bar->SetClientRect(canvas->Width(), canvas->Height(), 0, 0);
    bar->SetValue(50);
    bar->DrawControl(ScrollBarEngine::kNormal, ScrollBarEngine::kAllParts, canvas->dc());
    bar_ = bar->BarRect();
    thumbStart_ = bar->ThumbStart();
    thumbEnd_ = bar->ThumbEnd();
    arrow_ = bar->ArrowLength();
    return canvas;
  }

  // The pixel at a position along the bar, in the middle across it.
  COLORREF At(const Canvas& canvas, long along) const {
    return GetParam() == Axis::Vertical
               ? canvas.Pixel((bar_.left + bar_.right) / 2, bar_.top + along)
               : canvas.Pixel(bar_.left + along, (bar_.top + bar_.bottom) / 2);
  }

  // How many pixels between from and to along the bar differ from the background.
  int Drawn(const Canvas& canvas, long from, long to) const {
    int drawn = 0;
    for (long along = from; along < to; ++along)
      drawn += At(canvas, along) != Canvas::kBackground;
    return drawn;
  }

  RECT bar_{};
  long thumbStart_ = 0, thumbEnd_ = 0, arrow_ = 0;
};

INSTANTIATE_TEST_SUITE_P(Axes, SystemLookTest,
                         testing::Values(Axis::Vertical, Axis::Horizontal),
                         [](const auto& info) { return AxisName(info.param); });

TEST_P(SystemLookTest, ClassicLookUsesTheSystemColours) {
  std::unique_ptr<Canvas> canvas;
  {
    const ThemeAPI::LibraryOverride classic("albrix-no-such-style.dll");
    canvas = Draw();
  }
  EXPECT_GT(Drawn(*canvas, 0, arrow_), 0);
  EXPECT_EQ(At(*canvas, arrow_ + 2), TranslateColor(0x80000000));
  EXPECT_EQ(At(*canvas, (thumbStart_ + thumbEnd_) / 2), TranslateColor(0x8000000F));
  EXPECT_EQ(At(*canvas, thumbEnd_ + 2), TranslateColor(0x80000000));
}

TEST_P(SystemLookTest, VisualStyleDrawsEveryPartAndDiffersFromTheClassicLook) {
  std::unique_ptr<Canvas> classic;
  {
    const ThemeAPI::LibraryOverride override("albrix-no-such-style.dll");
    classic = Draw();
  }
  ASSERT_TRUE(ThemeAPI::ThemeEnabled());
  const auto themed = Draw();
  const long length = GetParam() == Axis::Vertical ? bar_.bottom - bar_.top
                                                   : bar_.right - bar_.left;
  EXPECT_EQ(Drawn(*themed, 0, length), length);
  int different = 0;
  for (long along = 0; along < length; ++along)
    different += At(*themed, along) != At(*classic, along);
  EXPECT_GT(different, 0);
}

TEST(ScrollBarTargetTest, AWindowThatHasGoneIsForgottenAndNeverTakenForADeviceContext) {
  VSBar bar;
  bar.SetClientRect(40, 200, 0, 0);
  bar.SetEnabled(true);
  HWND gone;
  {
    const TestWindow window(0, 0, 40, 200);
    gone = window.get();
    bar.SetHwnd(gone);
    bar.SetValue(10);
    EXPECT_EQ(bar.hwnd(), gone);
  }
  ASSERT_FALSE(IsWindow(gone));
  bar.SetValue(20);  // draws the thumb
  EXPECT_EQ(bar.Value(), 20);
  EXPECT_EQ(bar.hwnd(), nullptr);
}

// GDI objects alive in this process. Wine does not count them per process (GetGuiResources
// answers 0), so there the live handles are counted: a handle's low word alone names it.
DWORD LiveGdiObjects() {
  const DWORD counted = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  if (counted) return counted;
  DWORD live = 0;
  for (ULONG_PTR handle = 1; handle <= 0xFFFF; ++handle)
    live += GetObjectType(reinterpret_cast<HGDIOBJ>(handle)) != 0;
  return live;
}

TEST(ScrollBarResourceTest, TenThousandDrawingsCreateNoLastingGdiObjects) {
  Rig rig(Axis::Vertical, 250);  // a thumb with a grip: the masked copy runs too
  VSBar themed;
  themed.SetClientRect(40, 200, 0, 0);
  Canvas canvas(40, 200);
  TestWindow window(0, 0, 40, 200);
  VSBar onWindow;
  onWindow.SetClientRect(40, 200, 0, 0);
  onWindow.SetHwnd(window.get());

  // Mostly the skin into a memory context, as the list controls draw; now and then the
  // visual style and a window's own context, which are slow under Wine.
  const long masks[] = {ScrollBarEngine::kAllParts, ScrollBarEngine::kThumb,
                        ScrollBarEngine::kFirstArrow, ScrollBarEngine::kSecondArrow,
                        ScrollBarEngine::kTrackBefore};
  const auto drawEach = [&](int i) {
    const long state = i % 3;
    if (i % 100 == 0)
      themed.DrawControl(state, ScrollBarEngine::kAllParts, canvas.dc());
    else if (i % 200 == 50)
      onWindow.DrawControl(state, ScrollBarEngine::kAllParts);
    else
      rig.bar().DrawControl(state, masks[i % 5]);
  };
  // Whatever the platform keeps once it has drawn (cached contexts, fonts, theme parts).
  for (int i = 0; i < 200; ++i) drawEach(i);

  const DWORD before = LiveGdiObjects();
  {
    // The count sees a new object.
    const GdiObject<HBRUSH> probe(CreateSolidBrush(RGB(1, 2, 3)));
    ASSERT_EQ(LiveGdiObjects(), before + 1);
  }
  for (int i = 0; i < 10000; ++i) drawEach(i);
  EXPECT_EQ(LiveGdiObjects(), before);
}

}  // namespace
}  // namespace albrix

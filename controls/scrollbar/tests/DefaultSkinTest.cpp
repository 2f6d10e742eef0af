// The default skins drawn at build time: their size, depth and cells, and a bar drawn with
// them never shows the mask colour.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GdiObject.h"
#include "HSBar.h"
#include "PublicFunction.h"
#include "ScrollBarTesting.h"
#include "VSBar.h"

namespace albrix {
namespace {

class DefaultSkinTest : public testing::TestWithParam<Axis> {
 protected:
  bool Vertical() const { return GetParam() == Axis::Vertical; }

  // A plain load gives a device-dependent bitmap, whose depth follows the screen. Callers pass
  // LR_CREATEDIBSECTION to see the file's own depth.
  GdiObject<HBITMAP> Load(UINT flags = 0) const {
    // The build folder is on drive Z: under Wine.
    const std::string path = std::string("Z:") + (Vertical() ? VSBAR_SKIN : HSBAR_SKIN);
    return GdiObject<HBITMAP>(static_cast<HBITMAP>(
        LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | flags)));
  }
};

INSTANTIATE_TEST_SUITE_P(Axes, DefaultSkinTest,
                         testing::Values(Axis::Vertical, Axis::Horizontal),
                         [](const auto& info) { return AxisName(info.param); });

TEST_P(DefaultSkinTest, IsAnEightBitGridOfSixteenBySeventeenCells) {
  const GdiObject<HBITMAP> skin = Load();
  ASSERT_TRUE(skin);
  BITMAP info{};
  ASSERT_TRUE(GetObjectA(skin.get(), sizeof info, &info));
  // A 4 x 4 grid: 64 / 4 = 16 across and 68 / 4 = 17 along the bar, and the two axes are the same
  // grid turned.
  EXPECT_EQ(info.bmWidth, Vertical() ? 64 : 68);
  EXPECT_EQ(info.bmHeight, Vertical() ? 68 : 64);
  const SIZE cell = GetCellSize(skin.get(), 4, 4);
  EXPECT_EQ(cell.cx, Vertical() ? 16 : 17);
  EXPECT_EQ(cell.cy, Vertical() ? 17 : 16);

  const GdiObject<HBITMAP> dib = Load(LR_CREATEDIBSECTION);
  DIBSECTION section{};
  ASSERT_TRUE(GetObjectA(dib.get(), sizeof section, &section));
  EXPECT_EQ(section.dsBmih.biBitCount, 8);
}

// Each of the states 0 to 3 is drawn whole and then its thumb again. The bar must cover every
// pixel of the canvas, and none of those pixels may be the mask colour.
TEST_P(DefaultSkinTest, BarDrawnInEveryStateNeverShowsTheMaskColour) {
  const GdiObject<HBITMAP> skin = Load();
  ASSERT_TRUE(skin);
  std::unique_ptr<ScrollBarEngine> bar;
  if (Vertical())
    bar = std::make_unique<VSBar>();
  else
    bar = std::make_unique<HSBar>();
  bar->SetSkinHandle(skin.get());
  const int length = 250;  // a thumb longer than a cell: with its grip
  Canvas canvas(Vertical() ? 16 : length, Vertical() ? length : 16);
  bar->SetClientRect(0, 0, canvas.Width(), canvas.Height());
  for (long state = 0; state < 4; ++state) {
    bar->DrawControl(state, ScrollBarEngine::kAllParts, canvas.dc());
    bar->DrawControl(state, ScrollBarEngine::kThumb, canvas.dc());
    // The thumb must be at least 17 pixels, one cell, so the grip is drawn and its masked copy is
    // checked too.
    ASSERT_GE(bar->ThumbLength(), 17);
    int mask = 0, drawn = 0;
    for (int y = 0; y < canvas.Height(); ++y)
      for (int x = 0; x < canvas.Width(); ++x) {
        mask += canvas.Pixel(x, y) == kMagenta;
        drawn += canvas.Pixel(x, y) != Canvas::kBackground;
      }
    EXPECT_EQ(mask, 0) << "state " << state;
    EXPECT_EQ(drawn, canvas.Width() * canvas.Height()) << "state " << state;
  }
}

}  // namespace
}  // namespace albrix

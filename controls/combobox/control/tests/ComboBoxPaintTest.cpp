// The closed combo box's painting, read back pixel by pixel from the picture it draws for
// its host (IViewObject) into a memory bitmap: the border styles resting and hot, the
// drop-down button's cells, the disabled look and the themed drawing.
#include <windows.h>

#include <gtest/gtest.h>

#include "ComboBoxTesting.h"
#include "ControlPicture.h"

namespace albrix::test {
namespace {

constexpr COLORREF kBack = RGB(0xFA, 0xFA, 0xFA);          // BackColor &HFAFAFA
constexpr COLORREF kDisabledBack = RGB(0xF0, 0xF0, 0xF0);  // DisabledBackColor &HF0F0F0
constexpr COLORREF kBorder = RGB(0x58, 0x58, 0x58);        // BorderColor &H585858
// Its shades: the outer ring's top and left, its bottom and right, the inner ring's top and left.
constexpr COLORREF kOuterDark = RGB(0x2C, 0x2C, 0x2C);
constexpr COLORREF kOuterLight = RGB(0xEE, 0xEE, 0xEE);
constexpr COLORREF kInnerDark = RGB(0x4B, 0x4B, 0x4B);
// The default button strip: the arrow, the disabled arrow, the disabled face's frame.
constexpr COLORREF kArrow = RGB(0x33, 0x3B, 0x46);
constexpr COLORREF kDisabledArrow = RGB(0xA6, 0xA6, 0xA6);
constexpr COLORREF kDisabledFaceFrame = RGB(0xC8, 0xC8, 0xC8);
constexpr int kWidth = 150, kHeight = 21;

class ComboBoxPaintTest : public ComboBoxTest {
 protected:
  void SetUp() override { Site(RECT{10, 10, 10 + kWidth, 10 + kHeight}); }
  ControlPicture Picture() { return ControlPicture(control.get(), kWidth, kHeight); }
  // The button's column: the default cells are 17 wide, 1 or 2 pixels in from the right.
  static RECT Button() { return RECT{kWidth - 19, 0, kWidth, kHeight}; }
};

struct BorderCase {
  const char* name;
  long style;
  bool hot;
  COLORREF corner;  // (0, 0)
  COLORREF inner;   // (1, 1)
  COLORREF bottom;  // (5, bottom row)
};

class ComboBoxBorderTest : public ComboBoxPaintTest, public ::testing::WithParamInterface<BorderCase> {};

TEST_P(ComboBoxBorderTest, DrawsTheFrameOfItsStyle) {
  const BorderCase& c = GetParam();
  ASSERT_EQ(S_OK, PutLong(kBorderStyle, c.style).hr);
  if (c.hot) Send(WM_MOUSEMOVE, 0, At(20, 10));
  const ControlPicture picture = Picture();
  ASSERT_EQ(S_OK, picture.Drawn());
  EXPECT_EQ(c.corner, picture.At(0, 0));
  EXPECT_EQ(c.inner, picture.At(1, 1));
  EXPECT_EQ(c.bottom, picture.At(5, kHeight - 1));
  if (!c.hot) return;
  Send(WM_MOUSELEAVE);
  EXPECT_EQ(1u, Count(kMouseIntoEvent));
  EXPECT_EQ(1u, Count(kMouseLeaveEvent));
}

INSTANTIATE_TEST_SUITE_P(
    Styles, ComboBoxBorderTest,
    ::testing::Values(BorderCase{"None", 0, true, kBack, kBack, kBack},
                      BorderCase{"Flat", 1, false, kBorder, kBack, kBorder},
                      BorderCase{"OfficeResting", 2, false, kBack, kBack, kBack},
                      BorderCase{"OfficeHot", 2, true, kOuterDark, kInnerDark, kOuterLight},
                      BorderCase{"OfficeXPResting", 3, false, kBack, kBack, kBack},
                      BorderCase{"OfficeXPHot", 3, true, kBorder, kBack, kBorder},
                      BorderCase{"ThreeDResting", 4, false, kOuterDark, kInnerDark, kOuterLight},
                      BorderCase{"OutsideTheEnumeration", 9, true, kBack, kBack, kBack}),
    [](const auto& info) { return info.param.name; });

TEST_F(ComboBoxPaintTest, TheButtonShowsItsArrowAndNoButtonInTheEditorOnlyStyle) {
  struct Case {
    long style;
    bool button;
  } const cases[] = {{kDropDownCombo, true}, {kSimpleCombo, false}, {kDropDownList, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    ASSERT_EQ(S_OK, PutLong(kStyle, c.style).hr);
    const ControlPicture picture = Picture();
    EXPECT_EQ(c.button, picture.CountOf(kArrow, Button()) > 0);
    EXPECT_EQ(0, picture.CountOf(kDisabledArrow, Button()));
  }
}

TEST_F(ComboBoxPaintTest, DisabledDrawsTheDisabledColoursFaceAndArrow) {
  ASSERT_EQ(S_OK, PutBool(kEnabled, false).hr);
  const ControlPicture picture = Picture();
  EXPECT_EQ(kDisabledBack, picture.At(10, kHeight / 2));
  EXPECT_EQ(RGB(0x8A, 0x8A, 0x8A), picture.At(0, 0));  // DisabledBorderColor
  EXPECT_GT(picture.CountOf(kDisabledArrow, Button()), 0);
  EXPECT_EQ(0, picture.CountOf(kArrow, Button()));
  EXPECT_GT(picture.CountOf(kDisabledFaceFrame, Button()), kHeight);
}

TEST_F(ComboBoxPaintTest, TheEditorsTextIsDrawnInTheTextColour) {
  ASSERT_EQ(S_OK, PutLong(kTextColor, RGB(0, 0, 0xFF)).hr);
  EXPECT_EQ(0, Picture().CountOf(RGB(0, 0, 0xFF), RECT{0, 0, kWidth, kHeight}));
  ASSERT_EQ(S_OK, PutText(kText, L"邮票").hr);
  EXPECT_GT(Picture().CountOf(RGB(0, 0, 0xFF), RECT{3, 3, kWidth - 22, kHeight - 3}), 10);
}

TEST_F(ComboBoxPaintTest, ThemedDrawsTheVisualStyleInPlaceOfTheSkin) {
  ASSERT_EQ(S_OK, PutLong(kStyle, kDropDownList).hr);
  ASSERT_EQ(S_OK, PutBool(kTheme, true).hr);
  const ControlPicture picture = Picture();
  EXPECT_EQ(0, picture.CountOf(kArrow, Button()));
  EXPECT_NE(kBack, picture.At(kWidth / 2, 0));
  EXPECT_NE(kBorder, picture.At(kWidth / 2, 0));
}

}  // namespace
}  // namespace albrix::test

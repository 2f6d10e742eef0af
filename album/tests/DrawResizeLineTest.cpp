// The inverted resize bar, read back from the screen. The screen is shared: the tests run
// alone (RUN_SERIAL).
#include <gtest/gtest.h>

#include <vector>

#include "PictureHelpers.h"

namespace albrix::test {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// A white top-level window to draw resize bars over, and the screen read back.
class DrawResizeLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"", WS_POPUP | WS_VISIBLE | SS_WHITERECT, 100, 100, 200, 100,
                              nullptr, nullptr, nullptr, nullptr);
    UpdateWindow(window_);
  }
  void TearDown() override { DestroyWindow(window_); }
  // Columns (screen x) whose pixel at screen row y is not white, between x 100 and 300.
  std::vector<int> DarkColumns(int y) const {
    std::vector<int> dark;
    HDC screen = GetDC(nullptr);
    for (int x = 100; x < 300; ++x)
      if (GetPixel(screen, x, y) != kWhite) dark.push_back(x);
    ReleaseDC(nullptr, screen);
    return dark;
  }
  HWND window_ = nullptr;
};

TEST_F(DrawResizeLineTest, TwoCallsLeaveOneBarAndAFinalInversionNone) {
  ASSERT_TRUE(DarkColumns(150).empty());
  RECT last{};
  DrawResizeLine({150, 110, 160, 190}, last, RGB(0, 0, 0));
  EXPECT_EQ(DarkColumns(150), (std::vector<int>{150, 151}));
  DrawResizeLine({200, 110, 210, 190}, last, RGB(0, 0, 0));
  EXPECT_EQ(DarkColumns(150), (std::vector<int>{200, 201}));
  EXPECT_TRUE(DarkColumns(105).empty());  // the bar spans the rectangle's height only
  EXPECT_EQ(last.left, 200);
  RECT stored = last;
  DrawResizeLine(stored, last, RGB(0, 0, 0));  // erases the bar, then draws it again ...
  EXPECT_EQ(DarkColumns(150), (std::vector<int>{200, 201}));
  // ... so a drag ends with one inversion at the stored rectangle, from an empty last.
  RECT none{};
  DrawResizeLine(stored, none, RGB(0, 0, 0));
  EXPECT_TRUE(DarkColumns(150).empty());
}

TEST_F(DrawResizeLineTest, ANarrowRectangleStillGetsItsBarErased) {
  RECT last{};
  DrawResizeLine({150, 110, 150, 190}, last, RGB(0, 0, 0));
  DrawResizeLine({180, 110, 180, 190}, last, RGB(0, 0, 0));
  EXPECT_EQ(DarkColumns(150), (std::vector<int>{180, 181}));
  RECT none{};
  DrawResizeLine(last, none, RGB(0, 0, 0));
  EXPECT_TRUE(DarkColumns(150).empty());
}

}  // namespace
}  // namespace albrix::test

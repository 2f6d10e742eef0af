// The label's focus rectangle: drawn around the caption while its window has the keyboard
// focus and ShowFocusRect is set. Giving the window the focus activates the test's window.
#include <windows.h>

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "support/SitedControl.h"
#include "VelmoHyperlink.h"

namespace albrix::test {
namespace {

constexpr DISPID kBackColor = 0x6803000F, kCaption = 0x6803000A, kTextColor = 0x68030008, kLinkColor = 0x6803000B,
                 kShowFocusRect = 0x68030004;
constexpr int kWidth = 200, kHeight = 40;

class HyperlinkFocusTest : public SitedControl, public ::testing::WithParamInterface<bool> {
 protected:
  HyperlinkFocusTest() : SitedControl(L"VelmoHyperlink.ocx", CLSID_vmHyperlink, kWidth, kHeight) {}
};

// The box around the pixels where two pictures differ (empty when alike), and the box of
// the pixels of one picture that are not white.
RECT Box(const ControlPicture& a, const ControlPicture* b) {
  RECT box{kWidth, kHeight, 0, 0};
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (b ? a.At(x, y) != b->At(x, y) : a.At(x, y) != RGB(255, 255, 255))
        box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                   std::max<LONG>(box.bottom, y + 1)};
  return box;
}

TEST_P(HyperlinkFocusTest, TheFocusedLabelFramesItsCaptionOnlyWithShowFocusRect) {
  Set(kBackColor, long(RGB(255, 255, 255)));
  Set(kTextColor, 0);
  Set(kLinkColor, 0);
  SetText(kCaption, L"邮票目录");
  SetBool(kShowFocusRect, GetParam());
  HWND window = container.ControlWindow();
  SetFocus(nullptr);
  auto plain = Draw();
  SetFocus(window);
  ASSERT_EQ(GetFocus(), window);
  auto focused = Draw();
  SetFocus(nullptr);
  const RECT changed = Box(*focused, plain.get());
  if (!GetParam()) {
    EXPECT_TRUE(IsRectEmpty(&changed));
    return;
  }
  // Two pixels out around the text, three below its underline.
  const RECT ink = Box(*plain, nullptr);
  ASSERT_FALSE(IsRectEmpty(&ink));
  EXPECT_LT(changed.left, ink.left);
  EXPECT_GE(changed.left, ink.left - 3);
  EXPECT_LT(changed.top, ink.top);
  EXPECT_GT(changed.right, ink.right);
  EXPECT_LE(changed.right, ink.right + 3);
  EXPECT_GT(changed.bottom, ink.bottom);
  EXPECT_LE(changed.bottom, ink.bottom + 4);
}

INSTANTIATE_TEST_SUITE_P(ShowFocusRect, HyperlinkFocusTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Shown" : "Hidden"); });

}  // namespace
}  // namespace albrix::test

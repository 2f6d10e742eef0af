// The combo box's drawing objects and windows over many lives: creating it, opening and
// closing its list and destroying it again leaves nothing behind.
#include <windows.h>

#include <gtest/gtest.h>

#include "ComboBoxTesting.h"
#include "GuiObjectCount.h"

namespace albrix::test {
namespace {

class ComboBoxLifetimeTest : public ComboBoxTest {
 protected:
  void Cycle(long style, bool theme) {
    Site();
    PutLong(kStyle, style);
    PutBool(kTheme, theme);
    AddItems(12);
    HWND list = PressButton();
    ASSERT_TRUE(list);
    SendMessageW(list, WM_MOUSEMOVE, 0, At(20, 8));
    Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    Send(WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_FALSE(OpenList());
    container.Unsite();
    control.reset();
  }
};

TEST_F(ComboBoxLifetimeTest, TwoHundredLivesWithAnOpenedListKeepNoDrawingObjectsOrWindows) {
  for (const bool theme : {false, true}) {
    SCOPED_TRACE(theme);
    Cycle(kDropDownCombo, theme);  // the first life loads what stays: skins, classes, the theme
    const GuiObjectCount before = GuiObjectCount::Now();
    for (int i = 0; i < 200; ++i) {
      Cycle(i % 2 ? kDropDownList : kDropDownCombo, theme);
      if (HasFatalFailure()) return;
    }
    const GuiObjectCount after = GuiObjectCount::Now();
    EXPECT_LE(after.gdi, before.gdi);
    EXPECT_LE(after.user, before.user);
  }
}

TEST_F(ComboBoxLifetimeTest, AControlEndedWithItsListOpenTakesTheListWithIt) {
  Site();
  AddItems(3);
  HWND list = PressButton();
  ASSERT_TRUE(list);
  container.Events().Clear();
  container.Unsite();
  control.reset();
  EXPECT_FALSE(IsWindow(list));
  EXPECT_NE(GetCapture(), list);
  EXPECT_EQ(0u, container.Events().Events().size());
}

}  // namespace
}  // namespace albrix::test

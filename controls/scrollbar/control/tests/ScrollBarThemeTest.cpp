// The vertical bar built into this test program rather than loaded from its library, so its
// visual-style calls go through this thread's theme override: the recording style library
// sees every handle the control opens and closes.
#include <windows.h>

#include <gtest/gtest.h>

#include "ControlLibrary.h"
#include "ScrollBarCases.h"
#include "ThemeRecording.h"
#include "ThemedControl.h"

namespace albrix::test {
namespace {

TEST(ScrollBarThemeTest, AThemeOrColourChangeDropsTheBarsVisualStyleAndTheNextDrawingOpensItAgain) {
  const OleApartment ole;
  const ThemeRecording recording;
  ASSERT_TRUE(recording.Loaded());
  TestContainer container;
  SiteThemed(container, RECT{10, 10, 26, 210}, kTheme);
  if (HasFatalFailure()) return;
  for (const UINT message : {WM_THEMECHANGED, WM_SYSCOLORCHANGE}) {
    SCOPED_TRACE(message);
    recording.Clear();
    SendMessageW(container.ControlWindow(), message, 0, 0);
    EXPECT_EQ(1, recording.Closed());
    EXPECT_EQ(1, recording.Opened());
    for (const ThemePart& part : recording.Drawn()) EXPECT_EQ(part.themeClass, L"SCROLLBAR");
  }
  container.Unsite();
}

}  // namespace
}  // namespace albrix::test

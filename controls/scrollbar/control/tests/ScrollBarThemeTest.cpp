// The vertical bar built into this test program rather than loaded from its library, so its
// visual-style calls go through this thread's theme override: the recording style library
// sees every handle the control opens and closes.
#include <windows.h>

#include <gtest/gtest.h>

#include "ControlLibrary.h"
#include "ScrollBarCases.h"
#include "ThemeRecording.h"

namespace albrix::test {
namespace {

TEST(ScrollBarThemeTest, AThemeOrColourChangeDropsTheBarsVisualStyleAndTheNextDrawingOpensItAgain) {
  const OleApartment ole;
  const ThemeRecording recording;
  ASSERT_TRUE(recording.Loaded());
  ASSERT_TRUE(ThemeAPI::ThemeEnabled()) << "the suite runs with the platform's visual style";
  ComRef<IUnknown> control;
  ASSERT_EQ(S_OK, ThisLibrary().classes[0].create(IID_IUnknown, control.put_void()));
  TestContainer container;
  TestContainer::Options options;
  options.position = RECT{10, 10, 26, 210};
  ASSERT_EQ(S_OK, container.Site(control.get(), options));
  Variant on(true);
  ASSERT_EQ(S_OK, Put(container.Control(), kTheme, on).hr);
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

// The list box built into this test program rather than loaded from its library, so its
// visual-style calls go through this thread's theme override: the recording style library
// sees every handle the control opens and closes and every part it draws.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "DispatchCalls.h"
#include "OleApartment.h"
#include "TestContainer.h"
#include "ThemeRecording.h"
#include "ThemedControl.h"

namespace albrix::test {
namespace {

constexpr DISPID kTheme = 0x68030042, kAddItem = 0x60030033;

TEST(ListBoxThemeTest, AThemeOrColourChangeDropsTheStylesHandlesAndRedrawsWithTheCurrentStyle) {
  const OleApartment ole;
  const ThemeRecording recording;
  ASSERT_TRUE(recording.Loaded());
  TestContainer container;
  SiteThemed(container, RECT{10, 10, 160, 110}, kTheme);
  if (HasFatalFailure()) return;
  for (int i = 0; i < 20; ++i) {  // more rows than show: the list draws its bar
    Variant item(L"项目");
    ASSERT_EQ(S_OK, Invoke(container.Control(), kAddItem, DISPATCH_METHOD, &item, 1, nullptr).hr);
  }
  // A plain repaint opens and closes the handles it draws with and keeps the bar's.
  HWND window = container.ControlWindow();
  recording.Clear();
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const int repaintOpened = recording.Opened(), repaintClosed = recording.Closed();
  for (const UINT message : {WM_THEMECHANGED, WM_SYSCOLORCHANGE}) {
    SCOPED_TRACE(message);
    recording.Clear();
    SendMessageW(window, message, 0, 0);
    EXPECT_EQ(repaintClosed + 1, recording.Closed()) << "the bar's handle goes too";
    EXPECT_EQ(repaintOpened + 1, recording.Opened()) << "and the current style's comes for the redrawing";
    const std::vector<ThemePart> drawn = recording.Drawn();
    const auto has = [&](const ThemePart& part) { return std::find(drawn.begin(), drawn.end(), part) != drawn.end(); };
    EXPECT_TRUE(has(ThemePart{L"Listbox", 4, 1})) << "the list's themed background";
    EXPECT_TRUE(has(ThemePart{L"SCROLLBAR", 3, 1})) << "the bar's thumb";
  }
  container.Unsite();
}

}  // namespace
}  // namespace albrix::test

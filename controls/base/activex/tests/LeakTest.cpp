// Creating, showing, painting and destroying a control many times leaves no GDI object
// and no window behind.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "ControlLibraryFile.h"
#include "ControlPicture.h"
#include "GuiObjectCount.h"
#include "OleApartment.h"
#include "TestContainer.h"
#include "VelmoCommandButton.h"
#include "VelmoFrame.h"
#include "VelmoHyperlink.h"
#include "VelmoProcessBar.h"

namespace albrix::test {
namespace {

// One control to cycle: its library file, its class, and the name that becomes the instantiated
// test's suffix.
struct LeakCase {
  const wchar_t* file;
  const CLSID* clsid;
  const char* name;
};

class LeakTest : public ::testing::TestWithParam<LeakCase> {
 protected:
  // One full round: create the control from the library file, site and show it, paint it, and
  // click at (5,5) with a paint after each message. Then draw it into a 100 x 30 picture and
  // unsite it, so every object the round allocates should be gone afterwards.
  void Cycle() {
    ComRef<IUnknown> control = library.Create(*GetParam().clsid);
    ASSERT_TRUE(control);
    TestContainer::Options options;
    options.show = true;
    ASSERT_EQ(S_OK, container.Site(control.get(), options));
    HWND window = container.ControlWindow();
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    UpdateWindow(window);
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    UpdateWindow(window);
    ControlPicture picture(control.get(), 100, 30);
    EXPECT_EQ(S_OK, picture.Drawn());
    container.Unsite();
  }

  // Declared first so OLE is initialized before the library loads, and uninitialized only after
  // the container and library, since members are destroyed in reverse order.
  OleApartment ole;
  ControlLibraryFile library{GetParam().file};
  TestContainer container;
};

TEST_P(LeakTest, TwoHundredCyclesLeaveNoGuiObjects) {
  // Warm-up rounds let objects created once per process exist before the first count, so they are
  // not mistaken for leaks.
  for (int i = 0; i < 5; ++i) Cycle();  // first-use objects: window class, fonts, caches
  const GuiObjectCount before = GuiObjectCount::Now();
  for (int i = 0; i < 200; ++i) Cycle();
  const GuiObjectCount after = GuiObjectCount::Now();
  // A zero count would mean the GDI count was not read, and the equality checks below would then
  // prove nothing.
  EXPECT_GT(before.gdi, 0u);
  EXPECT_EQ(before.gdi, after.gdi);
  EXPECT_EQ(before.user, after.user);
}

INSTANTIATE_TEST_SUITE_P(Controls, LeakTest,
                         ::testing::Values(LeakCase{L"VelmoButton.ocx", &CLSID_vmButton, "Button"},
                                           LeakCase{L"VelmoProcessBar.ocx", &CLSID_vmProcessBar, "ProcessBar"},
                                           LeakCase{L"VelmoFrame.ocx", &CLSID_vmFrame, "Frame"},
                                           LeakCase{L"VelmoHyperlink.ocx", &CLSID_vmHyperlink, "Hyperlink"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace albrix::test

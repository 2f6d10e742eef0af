/*
 * Describes the two scroll-bar controls as gtest parameters and provides the fixture that every
 * parameterised scroll-bar test derives from. A BarCase holds what differs between the controls:
 * library file, identifiers, captions, orientation and default skin size. Tests read the running
 * case through Bar(). The fixture loads that case's library, creates the control by CLSID and
 * sites it in a TestContainer, then reaches it through the container's IDispatch and window.
 * Across, Along and At restate sizes and points relative to the bar, so one test body serves both
 * orientations.
 */
#pragma once
// The two scroll-bar controls as test cases, and a fixture that hosts one of them in the
// test container, created from its library file without registration.
#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ControlLibraryFile.h"
#include "DispatchCalls.h"
#include "OleApartment.h"
#include "TestContainer.h"
#include "VelmoHSBar.h"
#include "VelmoVSBar.h"

namespace albrix::test {

// Member identifiers and events, as the type library gives them.
enum : DISPID {
  // Each unnamed member is one past the member before it, so kFold is 0x68030001 and kEnabled is
  // 0x6803000E. Inserting or reordering a name here shifts every identifier after it.
  kStretchSkin = 0x68030000, kFold, kBarTopSize, kUniform, kSmallChange, kSkin, kLargeChange, kValue, kMax,
  kMin, kHwnd, kMousePointer, kMouseIcon, kMaskColor, kEnabled,
  kRefresh = 0x6003000F, kWatchWheel = 0x6003001F, kTheme = 0x68030020, kShowAboutBox = -552
};
// Event identifiers run from 1 to 5 in this order; Changes and Scrolls count events by
// kChangeEvent and kScrollEvent.
enum : DISPID { kKeyDownEvent = 1, kKeyPressEvent, kKeyUpEvent, kChangeEvent, kScrollEvent };

// Copying a case copies only pointers to identifiers and literals, plus a flag and a size.
struct BarCase {
  const char* name;
  const wchar_t* file;
  const wchar_t* progId;
  const CLSID* clsid;
  const GUID* libid;
  const IID* dispatch;
  const IID* events;
  const wchar_t* dispatchName;
  const wchar_t* eventsName;
  // Chooses which of cx/cy and x/y lies across the bar in Across, Along, At and Placed.
  bool vertical;
  // Expected source text of the exceptions the control raises through IDispatch.
  const wchar_t* source;
  const wchar_t* themeHelp;
  SIZE skin;  // default skin bitmap
};

inline const BarCase kVSBar{"VSBar",
                            L"VelmoVSBar.ocx",
                            L"VelmoVSBar.vmVSBar",
                            &CLSID_vmVSBar,
                            &LIBID_VelmoVSBar,
                            &IID__vmVSBar,
                            &DIID___vmVSBar,
                            L"_vmVSBar",
                            L"__vmVSBar",
                            true,
                            L"Korrin控件组 - 垂直滚动条",
                            L"返回/设置一个值，决定控件是否使用桌面主题外观。",
                            {64, 68}};
inline const BarCase kHSBar{"HSBar",
                            L"VelmoHSBar.ocx",
                            L"VelmoHSBar.vmHSBar",
                            &CLSID_vmHSBar,
                            &LIBID_VelmoHSBar,
                            &IID__vmHSBar,
                            &DIID___vmHSBar,
                            L"_vmHSBar",
                            L"__vmHSBar",
                            false,
                            L"Korrin控件组 - 水平滚动条",
                            L"返回/设置一个值，决定控件是否使用系统主题方案",
                            {68, 64}};

// Lets gtest print a case by its name rather than by its bytes.
inline void PrintTo(const BarCase& bar, std::ostream* out) { *out << bar.name; }

// Supplies the suffix of each instantiated test's name, so test names end in VSBar or HSBar.
inline std::string CaseName(const ::testing::TestParamInfo<BarCase>& info) { return info.param.name; }

// Sizes across and along the bar.
inline long Across(const BarCase& bar, SIZE size) { return bar.vertical ? size.cx : size.cy; }
// For a vertical bar 16 by 200, Across gives 16 and Along gives 200. A horizontal bar 200 by 16
// gives the same pair.
inline long Along(const BarCase& bar, SIZE size) { return bar.vertical ? size.cy : size.cx; }
// A point given across and along the bar.
inline LPARAM At(const BarCase& bar, int across, int along) {
  // For the vertical bar, At(bar, 8, 60) is x 8, y 60; for the horizontal bar the same call is x
  // 60, y 8.
  return bar.vertical ? MAKELPARAM(across, along) : MAKELPARAM(along, across);
}

class ScrollBarTest : public ::testing::TestWithParam<BarCase> {
 protected:
  const BarCase& Bar() const { return GetParam(); }
  ComRef<IUnknown> Create() { return library.Create(*Bar().clsid); }
  // Sites a new control, 16 wide (high for the horizontal bar) and `length` along.
  void Site(TestContainer& host, ComRef<IUnknown>& control, TestContainer::Options options = {}) {
    control = Create();
    ASSERT_TRUE(control);
    ASSERT_EQ(S_OK, host.Site(control.get(), options));
  }
  void Site(TestContainer::Options options = {}) { Site(container, control, options); }
  // Places the bar at 10,10. With length 100, a vertical bar gets RECT 10,10,26,110 and a
  // horizontal one 10,10,110,26. Passing userMode false sites it as at design time, which several
  // tests need to reach design-only behaviour.
  static TestContainer::Options Placed(const BarCase& bar, int length, bool userMode = true) {
    TestContainer::Options options;
    options.userMode = userMode;
    options.position = bar.vertical ? RECT{10, 10, 26, 10 + length} : RECT{10, 10, 10 + length, 26};
    return options;
  }
  IDispatch* Control() const { return container.Control(); }
  HWND Window() const { return container.ControlWindow(); }
  // The client rectangle starts at 0,0, so its right and bottom edges are the width and height.
  SIZE ClientSize() const {
    RECT r{};
    GetClientRect(Window(), &r);
    return SIZE{r.right, r.bottom};
  }
  // Uses EXPECT rather than ASSERT, so a failed read is recorded but lVal is still returned and
  // the test carries on.
  long GetLong(DISPID id) {
    Variant v;
    EXPECT_EQ(S_OK, Get(Control(), id, v).hr);
    EXPECT_EQ(VT_I4, v.vt);
    return v.lVal;
  }
  OLE_COLOR GetColor(DISPID id) {
    Variant v;
    EXPECT_EQ(S_OK, Get(Control(), id, v).hr);
    EXPECT_EQ(VT_UI4, v.vt);
    return v.ulVal;
  }
  bool GetBool(DISPID id) {
    Variant v;
    EXPECT_EQ(S_OK, Get(Control(), id, v).hr);
    EXPECT_EQ(VT_BOOL, v.vt);
    // Any value other than VARIANT_FALSE counts as true.
    return v.boolVal != VARIANT_FALSE;
  }
  // Returns the call's result unchecked, so tests can inspect hr, scode, source and description
  // themselves.
  CallResult PutLong(DISPID id, long value) {
    Variant v(value);
    return Put(Control(), id, v);
  }
  CallResult PutBool(DISPID id, bool value) {
    Variant v(value);
    return Put(Control(), id, v);
  }
  LRESULT Send(UINT message, WPARAM wp = 0, LPARAM lp = 0) { return SendMessageW(Window(), message, wp, lp); }
  std::size_t Changes() { return container.Events().Count(kChangeEvent); }
  std::size_t Scrolls() { return container.Events().Count(kScrollEvent); }

  // Members are built in this order and destroyed in reverse. The control reference is released
  // first, then the container, then the library it came from, then ole.
  OleApartment ole;
  // GetParam is usable in a member initializer, so this case's library is loaded before any test
  // body runs.
  ControlLibraryFile library{GetParam().file};
  TestContainer container;
  ComRef<IUnknown> control;
};

}  // namespace albrix::test

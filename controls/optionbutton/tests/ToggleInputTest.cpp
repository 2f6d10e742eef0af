// The option button and the check box through IDispatch and real window messages: clicks,
// the check box's value cycle and space key, events relayed from the surface, access keys,
// and which puts repaint.
#include <windows.h>

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "ToggleCases.h"

namespace albrix::test {
namespace {

// The ids of all events the container has recorded, oldest first.
std::vector<DISPID> Raised(TestContainer& container) {
  std::vector<DISPID> ids;
  for (const auto& event : container.Events().Events()) ids.push_back(event.id);
  return ids;
}

// ---- both controls

TEST_P(ToggleTest, MouseEnteringAndLeavingRaiseMouseIntoOnceAndMouseLeave) {
  ASSERT_EQ(S_OK, host.Site());
  // Both moves raise MouseMove, but only the first, which enters the control, raises MouseInto.
  host.Send(WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
  host.Send(WM_MOUSEMOVE, 0, MAKELPARAM(4, 3));
  host.Send(WM_MOUSELEAVE);
  EXPECT_EQ(1u, host.Count(Ids().mouseInto));
  EXPECT_EQ(2u, host.Count(Ids().mouseMove));
  EXPECT_EQ(1u, host.Count(Ids().mouseLeave));
}

TEST_P(ToggleTest, KeysAndMouseButtonsAreRelayedWithPixelPositions) {
  ASSERT_EQ(S_OK, host.Site());
  host.Send(WM_KEYDOWN, 'A');
  host.Send(WM_CHAR, 'a');
  host.Send(WM_KEYUP, 'A');
  host.Send(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(7, 9));
  host.Send(WM_RBUTTONUP, 0, MAKELPARAM(7, 9));
  const std::vector<DISPID> expected{Ids().keyDown, Ids().keyPress, Ids().keyUp, Ids().mouseDown, Ids().mouseUp};
  EXPECT_EQ(expected, Raised(host.Container()));
  // Index 3 is the MouseDown, after KeyDown, KeyPress and KeyUp. Its first argument, 2, is the
  // right button, and the third and fourth are x and y as pixel floats, 7 and 9.
  const auto& down = host.Container().Events().Events()[3];
  EXPECT_EQ(2, down.args[0].iVal);
  EXPECT_EQ(7.0f, down.args[2].fltVal);
  EXPECT_EQ(9.0f, down.args[3].fltVal);
}

TEST_P(ToggleTest, TheAccessKeyClicksLikeTheMouse) {
  ASSERT_EQ(S_OK, host.Site());
  // The ampersand makes x the access key, so the mnemonic message for 'X' must click the control.
  ASSERT_EQ(S_OK, host.PutText(Ids().caption, L"选&x").hr);
  auto oleControl = ComRef<IDispatch>(host.Control()).As<IOleControl>(IID_IOleControl);
  MSG key{host.Window(), WM_SYSKEYDOWN, 'X', 0, 0, {}};
  EXPECT_EQ(S_OK, oleControl->OnMnemonic(&key));
  // Compares a bool with 1, so both controls only need to leave a nonzero value.
  EXPECT_EQ(1, host.GetLong(Ids().value) != 0);
  EXPECT_EQ(1u, host.Count(Ids().click));
}

TEST_P(ToggleTest, UniformAtRunTimeRaises382WithTheFamilyCaption) {
  ASSERT_EQ(S_OK, host.Site());
  // A run-time put is refused with an exception that carries scode 382 in the control facility and
  // the family's source text, and the value stays unchanged.
  CallResult call = host.PutBool(Ids().uniform, false);
  EXPECT_EQ(DISP_E_EXCEPTION, call.hr);
  EXPECT_EQ(MAKE_HRESULT(1, FACILITY_CONTROL, 382), call.scode);
  EXPECT_EQ(GetParam().source, call.source);
  EXPECT_TRUE(host.GetBool(Ids().uniform));
}

TEST_P(ToggleTest, AMousePointerWithoutACursorIsRefused) {
  ASSERT_EQ(S_OK, host.Site());
  EXPECT_EQ(S_OK, host.PutLong(Ids().mousePointer, 11).hr);
  // 42 has no cursor, so the put fails with scode 380 and the earlier 11 stays.
  EXPECT_EQ(MAKE_HRESULT(1, FACILITY_CONTROL, 380), host.PutLong(Ids().mousePointer, 42).scode);
  EXPECT_EQ(11, host.GetLong(Ids().mousePointer));
}

// ---- the option button

class OptionButtonTest : public ::testing::Test {
 protected:
  OleApartment ole;
  ToggleHost host{kOption};
};

TEST_F(OptionButtonTest, AClickSetsItOnceAndADoubleClickIsRelayed) {
  ASSERT_EQ(S_OK, host.Site());
  host.Click();
  // The double-click message stands for the second press. It is relayed as DblClick but adds no
  // Click, because the value is already True.
  host.Send(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
  host.Send(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_TRUE(host.GetBool(kOption.ids.value));
  EXPECT_EQ(1u, host.Count(kOption.ids.click));
  EXPECT_EQ(1u, host.Count(kOptionDblClick));
}

TEST_F(OptionButtonTest, ValueIsTheDefaultMember) {
  ASSERT_EQ(S_OK, host.Site());
  // Value starts False, so this put is a change to True.
  ASSERT_EQ(S_OK, host.PutBool(DISPID_VALUE, true).hr);
  EXPECT_EQ(1u, host.Count(kOption.ids.click));
  ASSERT_EQ(S_OK, host.PutBool(DISPID_VALUE, false).hr);
  EXPECT_FALSE(host.GetBool(DISPID_VALUE));
  EXPECT_EQ(1u, host.Count(kOption.ids.click));  // only becoming True clicks
}

// ---- the check box

class CheckBoxTest : public ::testing::Test {
 protected:
  // Every check box test starts with the control sited.
  void SetUp() override { ASSERT_EQ(S_OK, host.Site()); }
  long Value() { return host.GetLong(kCheck.ids.value); }
  std::size_t Clicks() { return host.Count(kCheck.ids.click); }
  OleApartment ole;
  ToggleHost host{kCheck};
};

TEST_F(CheckBoxTest, EveryValuePutClicksAlsoWithoutAChange) {
  // The value is already 0, yet the put still raises Click.
  ASSERT_EQ(S_OK, host.PutLong(kCheck.ids.value, 0).hr);
  EXPECT_EQ(1u, Clicks());
  ASSERT_EQ(S_OK, host.PutLong(kCheck.ids.value, 2).hr);
  EXPECT_EQ(2u, Clicks());
  EXPECT_EQ(2, Value());
}

TEST_F(CheckBoxTest, ClicksCycleThroughThreeStatesWithTristateAndTwoWithout) {
  ASSERT_EQ(S_OK, host.PutBool(kCheckTristate, true).hr);
  std::vector<long> seen;
  // With Tristate set, clicks go from 0 to 1, to 2 and back to 0.
  for (int i = 0; i < 3; ++i) {
    host.Click();
    seen.push_back(Value());
  }
  EXPECT_EQ((std::vector<long>{1, 2, 0}), seen);
  ASSERT_EQ(S_OK, host.PutLong(kCheck.ids.value, 2).hr);
  // Without Tristate, a click from 2 goes to 0 rather than 1, and the next click goes to 1.
  ASSERT_EQ(S_OK, host.PutBool(kCheckTristate, false).hr);
  host.Click();
  EXPECT_EQ(0, Value());
  host.Click();
  EXPECT_EQ(1, Value());
  EXPECT_EQ(6u, Clicks());  // one for each click and one for the put
}

TEST_F(CheckBoxTest, ADoubleClickTogglesTwice) {
  host.Click();
  // Down and up, then double-click down and up, count as two clicks: 0 to 1 and back to 0.
  host.Send(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
  host.Send(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(0, Value());
  EXPECT_EQ(2u, Clicks());
}

TEST_F(CheckBoxTest, ReleasingTheSpaceKeyTogglesAndClicksBeforeKeyUp) {
  // A press alone changes nothing. The value toggles on release, with Click raised before KeyUp,
  // whose first argument is the key code.
  host.Send(WM_KEYDOWN, VK_SPACE);
  EXPECT_EQ(0, Value());
  host.Send(WM_KEYUP, VK_SPACE);
  EXPECT_EQ(1, Value());
  const std::vector<DISPID> expected{kCheck.ids.keyDown, kCheck.ids.click, kCheck.ids.keyUp};
  EXPECT_EQ(expected, Raised(host.Container()));
  EXPECT_EQ(VK_SPACE, host.Container().Events().Events()[2].args[0].iVal);
}

TEST_F(CheckBoxTest, DateBindReadsAnyCheckAndPutsOneOrZero) {
  ASSERT_EQ(S_OK, host.PutLong(kCheck.ids.value, 2).hr);
  // Any nonzero value, 2 included, reads as True.
  EXPECT_TRUE(host.GetBool(kCheckDateBind));
  ASSERT_EQ(S_OK, host.PutBool(kCheckDateBind, true).hr);
  EXPECT_EQ(1, Value());
  ASSERT_EQ(S_OK, host.PutBool(kCheckDateBind, false).hr);
  EXPECT_EQ(0, Value());
  EXPECT_FALSE(host.GetBool(kCheckDateBind));
}

TEST_F(CheckBoxTest, ValuesOutsideTheThreeStatesAreKeptPaintedAndClickedOn) {
  ASSERT_EQ(S_OK, host.PutBool(kCheckTristate, true).hr);
  // Each out-of-range value is kept exactly as put, then painted while focused and clicked.
  for (long value : {3L, -1L, LONG_MAX, LONG_MIN}) {
    ASSERT_EQ(S_OK, host.PutLong(kCheck.ids.value, value).hr);
    EXPECT_EQ(value, Value());
    host.Send(WM_SETFOCUS);
    host.Send(WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));  // paints at once
    host.Click();
  }
  // A click adds one to LONG_MIN, giving LONG_MIN + 1, while a click on LONG_MAX gives 0.
  EXPECT_EQ(LONG_MIN + 1, Value());
  ASSERT_EQ(S_OK, host.PutLong(kCheck.ids.value, LONG_MAX).hr);
  host.Click();
  EXPECT_EQ(0, Value());
}

// Which puts ask for a paint: the update region after the put tells.
struct Repaint {
  const char* name;
  DISPID id;
  long value;
  // Whether the control receives WM_SETFOCUS before the put.
  bool focused;
  // Whether an update region must remain after the put.
  bool repaints;
};

class CheckBoxRepaintTest : public ::testing::TestWithParam<Repaint> {
 protected:
  OleApartment ole;
  ToggleHost host{kCheck};
};

TEST_P(CheckBoxRepaintTest, APutRepaintsOnlyWhenItShows) {
  TestContainer::Options shown;
  shown.show = true;  // a hidden window has nothing to repaint
  ASSERT_EQ(S_OK, host.Site(shown));
  if (GetParam().focused) host.Send(WM_SETFOCUS);
  // UpdateWindow paints whatever siting left pending and ValidateRect clears the rest, so only the
  // put can leave an update region.
  UpdateWindow(host.Window());
  ValidateRect(host.Window(), nullptr);
  ASSERT_EQ(S_OK, host.PutLong(GetParam().id, GetParam().value).hr);
  EXPECT_EQ(GetParam().repaints, GetUpdateRect(host.Window(), nullptr, FALSE) != FALSE);
}

INSTANTIATE_TEST_SUITE_P(
    Puts, CheckBoxRepaintTest,
    ::testing::Values(Repaint{"ShowFocusRectUnfocused", kCheck.ids.showFocusRect, 0, false, false},
                      Repaint{"ShowFocusRectFocused", kCheck.ids.showFocusRect, 0, true, true},
                      Repaint{"DisabledTextColorEnabled", kCheck.ids.disabledTextColor, 0xFF, false, false},
                      Repaint{"TextColor", kCheck.ids.textColor, 0xFF, false, true},
                      Repaint{"MaskColorWithoutUseMaskColor", kCheck.ids.maskColor, 0xFF, false, false}),
    [](const ::testing::TestParamInfo<Repaint>& info) { return std::string(info.param.name); });

// Every ToggleTest runs once for each control, named by CaseName.
INSTANTIATE_TEST_SUITE_P(Controls, ToggleTest, ::testing::Values(kOption, kCheck), CaseName);

}  // namespace
}  // namespace albrix::test

// The online window's panes under a user's real wheel and keys: the pane under the pointer
// scrolls by the wheel whichever window has the focus, the pane holding the focus by its keys,
// and the pane's bar follows its page.
#include <winsock2.h>
// before windows.h
#include <gtest/gtest.h>
#include <ole2.h>

#include <memory>
#include <string>

#include "MessageLoop.h"
#include "NamedCall.h"
#include "OnlineInputTest.h"
#include "support/RealInput.h"

namespace albrix::test {
namespace {

long LongOf(IDispatch* object, const wchar_t* name) {
  VARIANT v;
  VariantInit(&v);
  if (FAILED(NamedCall(object).Get(name, {}, &v)) || FAILED(VariantChangeType(&v, &v, 0, VT_I4))) return -12345;
  return V_I4(&v);
}

// The index of links in the left pane and, opened from it, the tall page in the right one.
class frmOnlineScrollTest : public OnlineInputTest {
 protected:
  void SetUp() override {
    OnlineInputTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(Open(L"links.htm", {L"tall.htm"}));
    // The second link of the index, pointed at and clicked by messages: it leads to the tall page.
    const LPARAM link = MAKELPARAM(6, 30);
    SendMessageW(Pane(0), WM_MOUSEMOVE, 0, link);
    SendMessageW(Pane(0), WM_LBUTTONDOWN, MK_LBUTTON, link);
    SendMessageW(Pane(0), WM_LBUTTONUP, 0, link);
    PumpUntil([&] { return Part(L"vsbWeb", 1).Enabled(); }, "the tall page did not load in the content pane");
  }

  ComRef<IDispatch> Body(int pane) {
    return NamedCall(NamedCall(Part(L"webSite", pane).Object()).Object(L"Document").get()).Object(L"body");
  }
  long Top(int pane) { return LongOf(Body(pane).get(), L"scrollTop"); }
  long Overflow(int pane) {
    return LongOf(Body(pane).get(), L"scrollHeight") - LongOf(Body(pane).get(), L"clientHeight");
  }
  long BarValue(int pane) { return LongOf(Part(L"vsbWeb", pane).Object(), L"Value"); }

  RealInput input_{[] { PumpPending(); }};
};

// Where the focus is when the wheel turns over the content pane.
struct FocusRow {
  const wchar_t* part;
  int index;
  bool click;  // by the user's click (a pane), or given by the program (the close button)
};

class WheelTest : public frmOnlineScrollTest, public ::testing::WithParamInterface<FocusRow> {
 protected:
  void GiveFocus(HWND focus) {
    if (GetParam().click)
      input_.Click(focus);
    else
      SetFocus(focus);
    ASSERT_EQ(GetFocus(), focus);
  }
};

TEST_P(WheelTest, ThreeNotchesOverThePaneScrollItAndItsBarWhereverTheFocusIs) {
  const HWND focus = Part(GetParam().part, GetParam().index).Window();
  ASSERT_NO_FATAL_FAILURE(GiveFocus(focus));
  ASSERT_EQ(Top(1), 0);

  input_.Wheel(Pane(1), 1);
  const long notch = Top(1);
  EXPECT_GT(notch, 0) << "one notch down moved the page";
  input_.Wheel(Pane(1), 2);
  EXPECT_EQ(Top(1), 3 * notch) << "three notches moved it three times as far";
  EXPECT_EQ(BarValue(1), Top(1)) << "the bar follows the page";
  EXPECT_EQ(Top(0), 0) << "the other pane stays";

  input_.Wheel(Pane(1), -3);
  EXPECT_EQ(Top(1), 0);
  EXPECT_EQ(BarValue(1), 0);
  EXPECT_EQ(GetFocus(), focus) << "the wheel leaves the focus where it was";
}

// Where the platform hands the wheel to the window with the focus, whatever lies under the
// pointer: the message reaches the pane under the pointer all the same.
TEST_P(WheelTest, AWheelMessageForTheFocusedWindowGoesToThePaneUnderThePointer) {
  const HWND focus = Part(GetParam().part, GetParam().index).Window();
  ASSERT_NO_FATAL_FAILURE(GiveFocus(focus));
  RECT pane;
  GetWindowRect(Pane(1), &pane);
  const LPARAM at = MAKELPARAM((pane.left + pane.right) / 2, (pane.top + pane.bottom) / 2);
  PostMessageW(focus, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), at);
  PumpUntil([&] { return Top(1) > 0; }, "the pane under the pointer did not scroll");
  EXPECT_EQ(BarValue(1), Top(1));
  EXPECT_EQ(Top(0), 0);
}

INSTANTIATE_TEST_SUITE_P(Focus, WheelTest,
                         ::testing::Values(FocusRow{L"webSite", 1, true}, FocusRow{L"webSite", 0, true},
                                           FocusRow{L"cmdExit", -1, false}),
                         [](const ::testing::TestParamInfo<FocusRow>& row) {
                           const std::wstring name = std::wstring(row.param.part) +
                                                     (row.param.index < 0 ? L"" : std::to_wstring(row.param.index));
                           return std::string(name.begin(), name.end());
                         });

// Keys pressed one after another with the focus in the content pane, and where each leaves
// the page: its offset at least `least` and at most `most` (-1: the page's whole overflow).
struct KeyRow {
  const wchar_t* key;
  long least, most;
};

TEST_F(frmOnlineScrollTest, PageDownArrowsHomeAndEndWithTheFocusInThePaneScrollItAndItsBar) {
  input_.Click(Pane(1));
  ASSERT_EQ(GetFocus(), Pane(1));
  const long client = LongOf(Body(1).get(), L"clientHeight"), overflow = Overflow(1);
  ASSERT_GT(overflow, 2 * client);
  const KeyRow keys[] = {
      {L"Next", client / 2, client},       {L"Next", client, 2 * client},  {L"Up", client, 2 * client - 1},
      {L"End", overflow, overflow},        {L"Prior", overflow - client, overflow - client / 2},
      {L"Down", overflow - client + 1, overflow}, {L"Home", 0, 0}};
  long before = Top(1);
  for (const KeyRow& row : keys) {
    input_.Key(row.key);
    const long top = Top(1);
    EXPECT_GE(top, row.least) << row.key;
    EXPECT_LE(top, row.most) << row.key;
    EXPECT_NE(top, before) << row.key;
    EXPECT_EQ(BarValue(1), top) << "the bar follows the page after " << row.key;
    before = top;
  }
}

}  // namespace
}  // namespace albrix::test

// The thread tooltip window follows the real mouse pointer: these tests move it.
#include <gtest/gtest.h>
#include <ole2.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AnsiText.h"
#include "Label.h"
#include "ToolTipWindow.h"
#include "PointerFormTest.h"
#include "TestForm.h"
#include "support/DesignText.h"

namespace albrix::test {
namespace {

// lblTip and cmdTip carry tip text and lblPlain none, so pointing at lblPlain is how each test
// makes the tip go away; cmdTip's tip is set without the leading dot its Caption has.
const std::wstring kDesign =
    FormText(L"frmTest", 300, 120) +
    PartText(L"lblTip Label", 20, 20, 120, 40, L"Caption = 有提示\nToolTipText = 我的邮册$打开您的邮册。\n") +
    PartText(L"lblPlain Label", 160, 20, 120, 40, L"Caption = 无提示\n") +
    PartText(L"cmdTip VelmoCommandButton.vmButton", 20, 70, 120, 30,
             L"ToolTipText = 在线升级$更新程序及数据库。\n.Caption = 升级\n");

// Records the placing flags the bubble window is sent, as a control that takes it over sees them.
thread_local std::vector<UINT> placings;
// Holds the bubble's own window procedure between subclassing and restoring, so that Recorder can
// pass every message on.
thread_local WNDPROC bubbleProc;
LRESULT CALLBACK Recorder(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  if (message == WM_WINDOWPOSCHANGING) placings.push_back(reinterpret_cast<WINDOWPOS*>(lp)->flags);
  return CallWindowProcA(bubbleProc, window, message, wp, lp);
}

// Counts the thread's windows of the bubble class; the 16-char buffer fits that name, and
// returning TRUE keeps the enumeration going.
BOOL CALLBACK CountBubbles(HWND window, LPARAM lp) {
  char name[16] = {};
  GetClassNameA(window, name, sizeof name);
  if (strcmp(name, "VBBubble") == 0) ++*reinterpret_cast<int*>(lp);
  return TRUE;
}

class ToolTipWindowTest : public PointerFormTest {
 protected:
  ToolTipWindowTest() : PointerFormTest(kDesign) {}
};

// The text is read as ANSI, so tests compare it with ToAnsi of the wide text; longer text is cut
// to 255 bytes.
std::string TextOf(HWND window) {
  char text[256] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

TEST_F(ToolTipWindowTest, OneTopLevelBubbleWindowPerThread) {
  HWND bubble = ToolTipWindow::ForThread().Window();
  ASSERT_TRUE(IsWindow(bubble));
  EXPECT_EQ(GetParent(bubble), nullptr);
  EXPECT_EQ(GetWindowThreadProcessId(bubble, nullptr), GetCurrentThreadId());
  int count = 0;
  EnumThreadWindows(GetCurrentThreadId(), CountBubbles, reinterpret_cast<LPARAM>(&count));
  // Exactly one bubble window exists, though two of the form's parts have tips.
  EXPECT_EQ(count, 1);
  EXPECT_FALSE(IsWindowVisible(bubble));
}

TEST_F(ToolTipWindowTest, ShowsThePartsToolTipTextOnHoverAndHidesWhenThePointerLeaves) {
  HWND bubble = ToolTipWindow::ForThread().Window();
  placings.clear();
  // The bubble is subclassed before pointing, so every placement of the shown bubble is recorded.
  bubbleProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(bubble, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Recorder)));
  PointAt(L"lblTip");
  // Showing is not immediate: the test pumps messages until the bubble is visible or the time
  // limit passes.
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(bubble) != FALSE; }));
  EXPECT_EQ(TextOf(bubble), ToAnsi(L"我的邮册$打开您的邮册。"));
  // Placed while visible: a taking-over control sees exactly SWP_NOZORDER | SWP_NOACTIVATE.
  EXPECT_NE(std::find(placings.begin(), placings.end(), UINT(SWP_NOZORDER | SWP_NOACTIVATE)), placings.end());
  RECT r;
  GetWindowRect(bubble, &r);
  EXPECT_GT(r.right - r.left, 0);
  EXPECT_GT(r.bottom - r.top, 0);

  PointAt(L"lblPlain");
  // A part without tip text hides the bubble.
  EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(bubble); }));
  // Puts the bubble's own procedure back, so Recorder no longer runs after this test.
  SetWindowLongPtrA(bubble, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(bubbleProc));
}

TEST_F(ToolTipWindowTest, AHostedControlsToolTipTextShowsToo) {
  HWND bubble = ToolTipWindow::ForThread().Window();
  HWND button = form_->Require(L"cmdTip").Window();
  ASSERT_TRUE(IsWindow(button));
  PointAt(L"cmdTip");
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(bubble) != FALSE; }));
  EXPECT_EQ(TextOf(bubble), ToAnsi(L"在线升级$更新程序及数据库。"));
  PointAt(L"lblPlain");
  EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(bubble); }));
}

TEST_F(ToolTipWindowTest, APressHidesTheTip) {
  HWND bubble = ToolTipWindow::ForThread().Window();
  HWND tip = form_->Require(L"lblTip").Window();
  PointAt(L"lblTip");
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(bubble) != FALSE; }));
  // The press is posted, not sent, so it is handled inside PumpUntil, in order after any pending
  // movement.
  PostMessageW(tip, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  PostMessageW(tip, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(bubble); }));
}

}  // namespace
}  // namespace albrix::test

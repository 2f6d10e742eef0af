/*
 * Tests the form runtime against one design: a picture box holding a two-element label array, plus
 * a hidden label on the form. Each test builds a TestForm from kDesign inside OLE initialized by
 * the fixture. It drives the form with sent or posted window messages, then checks windows, routed
 * events, error boxes and load state. Exceptions from event handlers, timer ticks and onUnload
 * must each be shown once as a message box without stopping later events. ShowModal and the main
 * form's message loop are checked for how they end.
 */
#include <gtest/gtest.h>
#include <ole2.h>

#include <new>
#include <stdexcept>

#include "AnsiText.h"
#include "ErrorText.h"
#include "Image.h"
#include "Label.h"
#include "MessageLoop.h"
#include "PictureBox.h"
#include "TestForm.h"
#include "WindowTimer.h"
#include "support/MessageBoxes.h"

namespace albrix::test {
namespace {

// ScaleMode 3 puts pbxBack's coordinates in pixels, which the mouse test relies on. lblItem(1), at
// Top 40, is the label whose position is checked, and only lblItem(0) has a Tag.
const wchar_t kDesign[] = LR"(Form frmTest
Caption = 测试
BorderStyle = 2
ClientWidth = 320
ClientHeight = 200
Part pbxBack PictureBox
Left = 10
Top = 10
Width = 200
Height = 150
BorderStyle = 0
ScaleMode = 3
BackColor = &HFFFFFF&
Part lblItem(0) Label
In = pbxBack
Left = 5
Top = 5
Width = 80
Height = 20
Caption = 第一
Tag = first
Part lblItem(1) Label
In = pbxBack
Left = 5
Top = 40
Width = 80
Height = 20
Caption = 第二
Part lblHidden Label
Left = 220
Top = 10
Width = 80
Height = 20
Visible = False
)";

class FormTest : public ::testing::Test {
 protected:
  void SetUp() override { OleInitialize(nullptr); }
  void TearDown() override { OleUninitialize(); }
};

void ClickAt(HWND window) {
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
}

TEST_F(FormTest, BuildsItsPartsInTheirContainersFromDesignData) {
  TestForm form(kDesign);
  form.Show();
  ASSERT_TRUE(IsWindow(form.Window()));
  auto& back = form.Get<PictureBox>(L"pbxBack");
  auto& second = form.Get<Label>(L"lblItem", 1);
  EXPECT_EQ(GetParent(back.Window()), form.Window());
  EXPECT_EQ(GetParent(second.Window()), back.Window());
  RECT r;
  GetWindowRect(second.Window(), &r);
  // The label's screen rectangle, mapped into pbxBack's client space, must equal its design Left
  // and Top of 5 and 40.
  MapWindowPoints(nullptr, back.Window(), reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.top, 40);
  EXPECT_EQ(form.Get<Label>(L"lblItem", 0).Tag(), L"first");
  EXPECT_FALSE(IsWindowVisible(form.Require(L"lblHidden").Window()));
  EXPECT_TRUE(IsWindowVisible(second.Window()));
  EXPECT_EQ(form.Find(L"lblItem"), nullptr);  // an array element needs its index
  HWND window = form.Window();
  // Unload destroys the form's window and leaves the form not loaded; the handle saved above is
  // used to check this.
  form.Unload();
  EXPECT_FALSE(form.Loaded());
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(FormTest, RoutesEventsOfAnArrayWithTheElementIndex) {
  TestForm form(kDesign);
  std::vector<int> clicked;
  form.On(L"lblItem", L"Click", [&](PartEvent& e) { clicked.push_back(e.part.Index()); });
  form.Show();
  ClickAt(form.Get<Label>(L"lblItem", 1).Window());
  ClickAt(form.Get<Label>(L"lblItem", 0).Window());
  EXPECT_EQ(clicked, (std::vector<int>{1, 0}));
}

TEST_F(FormTest, MouseEventsCarryButtonShiftAndPositionInTheScale) {
  TestForm form(kDesign);
  double x = -1, y = -1;
  long button = -1;
  form.On(L"pbxBack", L"MouseDown", [&](PartEvent& e) {
    // Argument 0 is the button number, and arguments 2 and 3 are the position in pbxBack's scale.
    button = e.Long(0);
    x = e.Double(2);
    y = e.Double(3);
  });
  form.Show();
  auto& back = form.Get<PictureBox>(L"pbxBack");
  // With ScaleMode 3, the pixel point (120, 30) passes through unchanged, and the left button
  // reports 1.
  SendMessageW(back.Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(120, 30));
  SendMessageW(back.Window(), WM_LBUTTONUP, 0, MAKELPARAM(120, 30));
  EXPECT_EQ(button, 1);
  EXPECT_DOUBLE_EQ(x, 120);  // ScaleMode 3: pixels
  EXPECT_DOUBLE_EQ(y, 30);
}

TEST_F(FormTest, EachMouseButtonRaisesMouseDownAndMouseUpWithItsOwnNumber) {
  struct Row {
    UINT down, up;
    WPARAM held;
    long button;
  };
  const Row rows[] = {{WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, 1},
                      {WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON, 2},
                      {WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON, 4}};
  TestForm form(kDesign);
  std::vector<std::wstring> seen;
  // Both events share one recorder that tags each event with its button argument. A row passes
  // only as MouseDown then MouseUp with its own number: left 1, right 2, middle 4.
  for (const wchar_t* event : {L"MouseDown", L"MouseUp"})
    form.On(L"pbxBack", event, [&seen](PartEvent& e) { seen.push_back(e.name + std::to_wstring(e.Long(0))); });
  form.Show();
  HWND back = form.Get<PictureBox>(L"pbxBack").Window();
  for (const Row& row : rows) {
    seen.clear();
    SendMessageW(back, row.down, row.held, MAKELPARAM(20, 20));
    SendMessageW(back, row.up, 0, MAKELPARAM(20, 20));
    const std::wstring n = std::to_wstring(row.button);
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"MouseDown" + n, L"MouseUp" + n})) << row.button;
  }
}

TEST_F(FormTest, WhatAHandlerThrowsIsShownAndTheFormHandlesTheNextEvent) {
  struct Row {
    void (*fail)();
    std::wstring text;
  };
  // Each row throws a different kind of value. std::bad_alloc shows StandardErrorText(7). A
  // std::runtime_error shows its message converted back from ANSI. A value that is not an
  // exception shows StandardErrorText(51).
  const Row rows[] = {{[] { throw std::bad_alloc(); }, StandardErrorText(7)},
                      {[] { throw std::runtime_error(ToAnsi(L"目录已损坏")); }, L"目录已损坏"},
                      {[] { throw 42; }, StandardErrorText(51)}};
  for (const Row& row : rows) {
    // Each row gets a new form, so no state carries over between rows; only the first click
    // throws.
    TestForm form(kDesign);
    int clicks = 0;
    form.On(L"lblItem", L"Click", [&](PartEvent&) {
      if (++clicks == 1) row.fail();
    });
    form.Show();
    MessageBoxes boxes;
    ClickAt(form.Get<Label>(L"lblItem", 0).Window());
    ASSERT_EQ(boxes.Shown().size(), 1u) << ToAnsi(row.text);
    EXPECT_EQ(boxes.Shown()[0].text, row.text);
    // The second click must reach the handler again and show no further box.
    ClickAt(form.Get<Label>(L"lblItem", 0).Window());
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(boxes.Shown().size(), 1u);
  }
}

TEST_F(FormTest, ATimerTickThatThrowsIsShownAndTheTimerTicksOn) {
  MessageBoxes boxes;
  int ticks = 0;
  // A 20 ms timer whose first tick throws. Pumping until three ticks have run shows that it kept
  // running after the failure.
  WindowTimer timer([&] {
    if (++ticks == 1) throw std::runtime_error(ToAnsi(L"计时出错"));
  }, 20);
  timer.SetEnabled(true);
  EXPECT_TRUE(PumpUntil([&] { return ticks >= 3; }));
  timer.SetEnabled(false);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, L"计时出错");
}

TEST_F(FormTest, AFormWhoseUnloadingThrowsStillClosesAndShowsTheFailure) {
  TestForm form(kDesign);
  // onUnload throws when WM_CLOSE unloads the form. The form must still end unloaded and show the
  // message.
  form.onUnload = [] { throw std::runtime_error(ToAnsi(L"无法保存设置")); };
  form.Show();
  MessageBoxes boxes;
  SendMessageW(form.Window(), WM_CLOSE, 0, 0);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, L"无法保存设置");
  EXPECT_FALSE(form.Loaded());
  // Loaded again, it unloads again.
  form.onUnload = nullptr;
  form.Show();
  ASSERT_TRUE(form.Loaded());
  SendMessageW(form.Window(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(form.Loaded());
}

TEST_F(FormTest, ExtenderValuesChangeThePartsWindow) {
  TestForm form(kDesign);
  form.Show();
  Part& hidden = form.Require(L"lblHidden");
  // Each setter acts on the label's window directly: it is made visible, then disabled, then
  // resized so its client area is 30 by 40.
  hidden.SetVisible(true);
  EXPECT_TRUE(IsWindowVisible(hidden.Window()));
  hidden.SetEnabled(false);
  EXPECT_FALSE(IsWindowEnabled(hidden.Window()));
  hidden.Move(1, 2, 30, 40);
  RECT r;
  GetClientRect(hidden.Window(), &r);
  EXPECT_EQ(r.right, 30);
  EXPECT_EQ(r.bottom, 40);
}

TEST_F(FormTest, ShowModalDisablesTheOtherFormsUntilItUnloads) {
  TestForm owner(kDesign);
  owner.Show();
  TestForm dialog(kDesign);
  bool ownerDisabled = false;
  // ShowModal does not return until the dialog unloads, so the check and the unload run from a
  // timer. onLoad starts the timer once the dialog exists. The timer records whether the owner was
  // disabled at that moment.
  WindowTimer closer([&] {
    ownerDisabled = !IsWindowEnabled(owner.Window());
    dialog.Unload();
  }, 50);
  dialog.onLoad = [&] { closer.SetEnabled(true); };
  dialog.ShowModal();
  // Stopped after ShowModal returns, so it does not fire again on the unloaded dialog.
  closer.SetEnabled(false);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_FALSE(dialog.Loaded());
  EXPECT_TRUE(IsWindowEnabled(owner.Window()));
}

TEST_F(FormTest, UnloadingTheMainFormEndsTheMessageLoop) {
  TestForm form(kDesign);
  form.SetMainForm();
  form.Show();
  // Posted, not sent, so WM_CLOSE waits in the queue and is handled inside RunMessageLoop.
  // RunMessageLoop must then return 0 once the main form unloads.
  PostMessageW(form.Window(), WM_CLOSE, 0, 0);
  EXPECT_EQ(RunMessageLoop(), 0);
  EXPECT_FALSE(form.Loaded());
}

}  // namespace
}  // namespace albrix::test

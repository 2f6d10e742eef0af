// The keyboard of a form with hosted controls: Tab order and the default button's Enter.
#include <gtest/gtest.h>
#include <ole2.h>

#include <string>

#include "ControlPart.h"
#include "MessageLoop.h"
#include "TestForm.h"
#include "support/DesignText.h"

namespace albrix::test {
namespace {

// The design order is cmdStep(0), then a label, an image, two frames and a process bar, then
// cmdStep(1), pbxNote and cmdOk. cmdOk is the default button.
const std::wstring kDesign =
    FormText(L"frmTest", 400, 100) + PartText(L"cmdStep(0) VelmoCommandButton.vmButton", 10, 10, 100, 30) +
    PartText(L"lblNote Label", 10, 50, 100, 20) + PartText(L"imgNote Image", 120, 50, 20, 20) +
    PartText(L"fraNote Frame", 150, 50, 40, 40) + PartText(L"fraBox VelmoFrame.vmFrame", 200, 50, 40, 40) +
    PartText(L"proStep VelmoProcessBar.vmProcessBar", 250, 50, 60, 20) +
    PartText(L"cmdStep(1) VelmoCommandButton.vmButton", 120, 10, 100, 30) +
    PartText(L"pbxNote PictureBox", 320, 50, 40, 40) +
    PartText(L"cmdOk VelmoCommandButton.vmButton", 230, 10, 100, 30, L"Default = True\n.Caption = 确定\n");

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OleInitialize(nullptr);
    form_ = std::make_unique<TestForm>(kDesign.c_str());
    form_->Show();
    // The form is brought to the foreground, so the focus the tests set lands in its windows.
    SetForegroundWindow(form_->Window());
  }
  void TearDown() override {
    form_.reset();
    OleUninitialize();
  }
  HWND Window(const wchar_t* name, int index = -1) { return form_->Require(name, index).Window(); }
  // The key is posted to the focused window and then pumped, so it passes through the message
  // loop, as a typed key would, before the test checks the focus.
  void Press(UINT key) {
    PostMessageW(GetFocus(), WM_KEYDOWN, key, 0);
    PumpPending();
  }
  std::unique_ptr<TestForm> form_;
};

TEST_F(KeyboardTest, TabMovesTheFocusInDesignOrderOverPartsThatTakeItAndWrapsAround) {
  form_->Require(L"cmdStep", 0).SetFocus();
  ASSERT_EQ(GetFocus(), Window(L"cmdStep", 0));
  // Trace: from cmdStep(0), Tab skips the label, image, both frames and the process bar to reach
  // cmdStep(1), then pbxNote, then cmdOk, and wraps back to cmdStep(0).
  Press(VK_TAB);
  EXPECT_EQ(GetFocus(), Window(L"cmdStep", 1));
  Press(VK_TAB);
  EXPECT_EQ(GetFocus(), Window(L"pbxNote"));
  Press(VK_TAB);
  EXPECT_EQ(GetFocus(), Window(L"cmdOk"));
  Press(VK_TAB);
  EXPECT_EQ(GetFocus(), Window(L"cmdStep", 0));
}

TEST_F(KeyboardTest, EnterClicksTheDefaultButtonWhereverTheFocusIs) {
  int clicks = 0;
  form_->On(L"cmdOk", L"Click", [&](PartEvent&) { ++clicks; });
  form_->Require(L"cmdStep", 1).SetFocus();
  ASSERT_EQ(GetFocus(), Window(L"cmdStep", 1));
  // Enter pressed while cmdStep(1) has the focus must click cmdOk, the button with Default = True,
  // exactly once.
  Press(VK_RETURN);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace albrix::test

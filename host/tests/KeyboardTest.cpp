// The keyboard of a form with hosted controls: Tab order and the default button's Enter.
#include <gtest/gtest.h>
#include <ole2.h>

#include "ControlPart.h"
#include "MessageLoop.h"
#include "TestForm.h"

namespace albrix::test {
namespace {

const wchar_t kDesign[] = LR"(Form frmTest
ClientWidth = 400
ClientHeight = 100
Part cmdStep(0) VelmoCommandButton.vmButton
Left = 10
Top = 10
Width = 100
Height = 30
Part lblNote Label
Left = 10
Top = 50
Width = 100
Height = 20
TabStop = False
Part cmdStep(1) VelmoCommandButton.vmButton
Left = 120
Top = 10
Width = 100
Height = 30
Part cmdOk VelmoCommandButton.vmButton
Default = True
Left = 230
Top = 10
Width = 100
Height = 30
.Caption = 确定
)";

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OleInitialize(nullptr);
    form_ = std::make_unique<TestForm>(kDesign);
    form_->Show();
    SetForegroundWindow(form_->Window());
  }
  void TearDown() override {
    form_.reset();
    OleUninitialize();
  }
  HWND Window(const wchar_t* name, int index = -1) { return form_->Require(name, index).Window(); }
  void Press(UINT key) {
    PostMessageW(GetFocus(), WM_KEYDOWN, key, 0);
    PumpPending();
  }
  std::unique_ptr<TestForm> form_;
};

TEST_F(KeyboardTest, TabMovesTheFocusInDesignOrderOverTabStopsAndWrapsAround) {
  form_->Require(L"cmdStep", 0).SetFocus();
  ASSERT_EQ(GetFocus(), Window(L"cmdStep", 0));
  Press(VK_TAB);
  EXPECT_EQ(GetFocus(), Window(L"cmdStep", 1));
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
  Press(VK_RETURN);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace albrix::test

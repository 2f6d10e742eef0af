// A form with two combo boxes, two list boxes, a check box in a frame and a button under a
// user's real pointer and keys: every click gives the clicked control the focus, the control
// left raises LostFocus before the one clicked raises GotFocus, and the keys follow the focus.
#include <gtest/gtest.h>
#include <ole2.h>

#include <string>
#include <vector>

#include "AnsiText.h"
#include "ControlPart.h"
#include "MessageLoop.h"
#include "TestForm.h"
#include "support/DesignText.h"
#include "support/RealInput.h"

namespace albrix::test {
namespace {

const wchar_t kItems[] = L".ListCount = 3\n.List0 = 纪念邮票\n.List1 = 特种邮票\n.List2 = 普通邮票\n";

const std::wstring kDesign =
    FormText(L"frmTest", 460, 200) + PartText(L"cmbFirst VelmoComboBox.vmComboBox", 10, 10, 140, 21) +
    PartText(L"cmbSecond VelmoComboBox.vmComboBox", 160, 10, 140, 21) +
    PartText(L"lstFirst VelmoListBox.vmListBox", 10, 40, 140, 80, kItems) +
    PartText(L"lstSecond VelmoListBox.vmListBox", 160, 40, 140, 80, kItems) +
    PartText(L"fraGroup VelmoFrame.vmFrame", 310, 80, 140, 110) +
    PartText(L"chkOption VelmoCheckBox.vmCheckBox", 10, 20, 120, 20, L"In = fraGroup\n.Caption = 完全匹配(&M)\n.AccessKey = M\n") +
    PartText(L"cmdOk VelmoCommandButton.vmButton", 310, 10, 100, 30, L"Default = True\n.Caption = 确定\n");

const wchar_t* const kParts[] = {L"cmbFirst", L"cmbSecond", L"lstFirst", L"lstSecond", L"fraGroup", L"chkOption", L"cmdOk"};

class ClickFocusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OleInitialize(nullptr);
    form_ = std::make_unique<TestForm>(kDesign.c_str());
    form_->Show();
    for (const wchar_t* name : kParts) {
      form_->On(name, L"GotFocus", [this, name](PartEvent&) { events_.push_back(std::wstring(name) + L" GotFocus"); });
      form_->On(name, L"LostFocus", [this, name](PartEvent&) { events_.push_back(std::wstring(name) + L" LostFocus"); });
      form_->On(name, L"KeyPress", [this, name](PartEvent&) { keysTo_.push_back(name); });
      form_->On(name, L"Click", [this, name](PartEvent&) { clicks_.push_back(name); });
    }
  }
  void TearDown() override {
    form_.reset();
    OleUninitialize();
  }
  HWND Window(const wchar_t* name) { return form_->Require(name).Window(); }

  std::unique_ptr<TestForm> form_;
  RealInput input_{[] { PumpPending(); }};
  std::vector<std::wstring> events_, keysTo_, clicks_;
};

TEST_F(ClickFocusTest, EveryClickMovesTheFocusAndTheKeysToTheControlClicked) {
  // Each control is clicked again after others had the focus in between; the frame that
  // holds the check box takes no focus.
  const wchar_t* const order[] = {L"cmbFirst", L"lstFirst",  L"cmbFirst",  L"chkOption", L"cmbSecond",
                                  L"fraGroup", L"lstSecond", L"lstFirst",  L"cmdOk",     L"cmbSecond",
                                  L"chkOption", L"fraGroup", L"lstSecond", L"cmdOk",     L"cmbFirst"};
  const wchar_t* focused = nullptr;
  for (const wchar_t* name : order) {
    SCOPED_TRACE(ToAnsi(std::wstring(L"clicked ") + name));
    events_.clear();
    input_.Click(Window(name));
    std::vector<std::wstring> expected;
    if (std::wstring(name) != L"fraGroup") {
      if (focused) expected.push_back(std::wstring(focused) + L" LostFocus");
      expected.push_back(std::wstring(name) + L" GotFocus");
      focused = name;
    }
    EXPECT_EQ(GetFocus(), Window(focused));
    EXPECT_EQ(events_, expected);

    keysTo_.clear();
    clicks_.clear();
    if (std::wstring(focused) == L"cmdOk") {
      input_.Key(L"space");
      EXPECT_EQ(clicks_, std::vector<std::wstring>{focused}) << "space presses the focused button";
    } else {
      input_.Type(L"x");
      EXPECT_EQ(keysTo_, std::vector<std::wstring>{focused});
    }
  }
}

TEST_F(ClickFocusTest, TabTheDefaultButtonAndAccessKeysKeepWorkingBetweenClicks) {
  using Names = std::vector<std::wstring>;
  input_.Click(Window(L"cmbFirst"));
  events_.clear();
  input_.Key(L"Tab");
  EXPECT_EQ(GetFocus(), Window(L"cmbSecond"));
  EXPECT_EQ(events_, (Names{L"cmbFirst LostFocus", L"cmbSecond GotFocus"}));
  input_.Type(L"x");
  EXPECT_EQ(keysTo_, Names{L"cmbSecond"});

  // Back by the mouse to the control the keyboard left.
  input_.Click(Window(L"cmbFirst"));
  EXPECT_EQ(GetFocus(), Window(L"cmbFirst"));
  keysTo_.clear();
  input_.Type(L"y");
  EXPECT_EQ(keysTo_, Names{L"cmbFirst"});
  clicks_.clear();
  input_.Key(L"Return");
  EXPECT_EQ(clicks_, Names{L"cmdOk"});
  clicks_.clear();
  input_.Key(L"alt+m");
  EXPECT_EQ(clicks_, Names{L"chkOption"}) << "the check box's access key";
}

}  // namespace
}  // namespace albrix::test

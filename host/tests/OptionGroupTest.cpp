// Option buttons and a check box hosted in a form from their library files: the option
// buttons that are direct children of one window form a group; access keys arrive through
// the form's mnemonic path.
#include <gtest/gtest.h>
#include <ole2.h>

#include <string>
#include <vector>

#include "ComRef.h"
#include "ControlPart.h"
#include "Keyboard.h"
#include "PropertyChangeRecorder.h"
#include "TestForm.h"
#include "support/DesignText.h"

namespace albrix::test {
namespace {

const std::wstring kDesign =
    FormText(L"frmGroup", 400, 300) +
    PartText(L"optItem(0) VelmoOptionButton.vmOptionButton", 10, 10, 120, 20, L".Caption = 甲\n") +
    PartText(L"optItem(1) VelmoOptionButton.vmOptionButton", 10, 40, 120, 20, L".Caption = 乙\n") +
    PartText(L"optItem(2) VelmoOptionButton.vmOptionButton", 10, 70, 120, 20, L".Caption = 丙\n") +
    PartText(L"pbxBox PictureBox", 200, 10, 150, 100) +
    PartText(L"optBoxed VelmoOptionButton.vmOptionButton", 5, 5, 120, 20, L"In = pbxBox\n.Value = True\n") +
    PartText(L"chkOther VelmoCheckBox.vmCheckBox", 10, 100, 120, 20, L".Value = 1\n");

const std::wstring kTwoSaved =
    FormText(L"frmSaved", 300, 100) +
    PartText(L"optItem(0) VelmoOptionButton.vmOptionButton", 10, 10, 120, 20, L".Value = True\n") +
    PartText(L"optItem(1) VelmoOptionButton.vmOptionButton", 10, 40, 120, 20, L".Value = True\n");

long ValueOf(ControlPart& part) {
  VARIANT v;
  VariantInit(&v);
  EXPECT_EQ(S_OK, part.Get(L"Value", &v));
  VariantChangeType(&v, &v, 0, VT_I4);
  return V_I4(&v);
}

void Put(ControlPart& part, const wchar_t* member, const VARIANT& value) { EXPECT_EQ(S_OK, part.Put(member, value)); }

void PutTrue(ControlPart& part, const wchar_t* member = L"Value") {
  VARIANT v;
  V_VT(&v) = VT_BOOL;
  V_BOOL(&v) = VARIANT_TRUE;
  Put(part, member, v);
}

void PutCaption(ControlPart& part, const wchar_t* caption) {
  VARIANT v;
  V_VT(&v) = VT_BSTR;
  V_BSTR(&v) = SysAllocString(caption);
  Put(part, L"Caption", v);
  VariantClear(&v);
}

class OptionGroupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OleInitialize(nullptr);
    form = std::make_unique<TestForm>(kDesign.c_str());
    form->On(L"optItem", L"Click", [this](PartEvent& e) { clicks.push_back(e.part.Index()); });
    form->On(L"optBoxed", L"Click", [this](PartEvent&) { clicks.push_back(-1); });
    form->Show();
  }
  void TearDown() override {
    form.reset();
    OleUninitialize();
  }
  ControlPart& Item(int index) { return form->Get<ControlPart>(L"optItem", index); }
  ControlPart& Part(const wchar_t* name) { return form->Get<ControlPart>(name); }
  bool AltKey(WPARAM key) {
    MSG msg{Item(0).Window(), WM_SYSKEYDOWN, key, 0, 0, {}};
    return TranslateKeyboard(msg);
  }

  std::unique_ptr<TestForm> form;
  std::vector<int> clicks;
};

TEST_F(OptionGroupTest, SettingOneClearsTheSetSiblingWithoutItsClickAndClicksOnce) {
  PutTrue(Item(0));
  clicks.clear();
  ValidateRect(Item(0).Window(), nullptr);
  PutTrue(Item(1));
  EXPECT_EQ(0, ValueOf(Item(0)));
  EXPECT_NE(0, ValueOf(Item(1)));
  EXPECT_EQ(clicks, (std::vector<int>{1}));
  EXPECT_TRUE(GetUpdateRect(Item(0).Window(), nullptr, FALSE));  // the cleared button repaints
  // Not a direct child of the form, and not an option button: both stay.
  EXPECT_NE(0, ValueOf(Part(L"optBoxed")));
  EXPECT_EQ(1, ValueOf(Part(L"chkOther")));
}

TEST_F(OptionGroupTest, SettingASetButtonAgainRaisesAndNotifiesNothing) {
  PutTrue(Item(1));
  clicks.clear();
  auto points = ComRef<IDispatch>(Item(1).Object()).As<IConnectionPointContainer>(IID_IConnectionPointContainer);
  ComRef<IConnectionPoint> point;
  ASSERT_EQ(S_OK, points->FindConnectionPoint(IID_IPropertyNotifySink, point.put()));
  auto changes = ComRef<PropertyChangeRecorder>::Adopt(PropertyChangeRecorder::Create());
  DWORD cookie = 0;
  ASSERT_EQ(S_OK, point->Advise(changes.get(), &cookie));
  PutTrue(Item(1));
  point->Unadvise(cookie);
  EXPECT_TRUE(clicks.empty());
  EXPECT_TRUE(changes->changed.empty());
  EXPECT_NE(0, ValueOf(Item(1)));
}

TEST_F(OptionGroupTest, ASiblingWhoseIdIsSetKeepsItsValue) {
  PutTrue(Item(2));
  PutTrue(Item(2), L"ID");
  PutTrue(Item(0));
  EXPECT_NE(0, ValueOf(Item(2)));
  EXPECT_NE(0, ValueOf(Item(0)));
  PutTrue(Item(1));  // the one without ID is cleared; the protected one stays
  EXPECT_EQ(0, ValueOf(Item(0)));
  EXPECT_NE(0, ValueOf(Item(2)));
}

// Becoming True protects the button from its own group clearing only while it clears the
// others: its ID is False afterwards, whoever set it before, and a later sibling clears it.
TEST_F(OptionGroupTest, SettingAButtonTrueLeavesItsIdFalse) {
  PutTrue(Item(2), L"ID");
  PutTrue(Item(2));
  EXPECT_FALSE(Item(2).GetBool(L"ID"));
  PutTrue(Item(0));
  EXPECT_EQ(0, ValueOf(Item(2)));
}

TEST_F(OptionGroupTest, AClickSetsAnUnsetButtonAndLeavesASetOneAlone) {
  PutTrue(Item(0));
  clicks.clear();
  auto click = [](HWND window) {
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  };
  click(Item(2).Window());
  EXPECT_NE(0, ValueOf(Item(2)));
  EXPECT_EQ(0, ValueOf(Item(0)));
  EXPECT_EQ(clicks, (std::vector<int>{2}));
  click(Item(2).Window());
  EXPECT_NE(0, ValueOf(Item(2)));
  EXPECT_EQ(clicks, (std::vector<int>{2}));
}

TEST_F(OptionGroupTest, AfterOneButtonIsUnloadedTheOthersStillFormAGroup) {
  PutTrue(Item(0));
  HWND gone = Item(0).Window();
  Item(0).Destroy();
  EXPECT_FALSE(IsWindow(gone));
  PutTrue(Item(1));
  PutTrue(Item(2));
  EXPECT_EQ(0, ValueOf(Item(1)));
  EXPECT_NE(0, ValueOf(Item(2)));
}

TEST_F(OptionGroupTest, TheCharacterAfterTheFirstAmpersandIsTheAccessKey) {
  PutCaption(Item(2), L"a&b");
  EXPECT_TRUE(AltKey('B'));
  EXPECT_NE(0, ValueOf(Item(2)));
  EXPECT_EQ(clicks, (std::vector<int>{2}));
  // A space or a second ampersand after the first keeps the key; a final ampersand clears it.
  for (const wchar_t* caption : {L"a& b", L"a&&b"}) {
    PutCaption(Item(2), caption);
    EXPECT_TRUE(AltKey('B')) << caption;
  }
  PutCaption(Item(2), L"ab&");
  EXPECT_FALSE(AltKey('B'));
  EXPECT_EQ(clicks, (std::vector<int>{2}));  // pressed again on a set button: nothing
}

TEST(OptionGroupLoadTest, OfTwoSavedSetButtonsTheLaterInDesignOrderWinsWithoutClick) {
  OleInitialize(nullptr);
  {
    TestForm form(kTwoSaved.c_str());
    int clicks = 0;
    form.On(L"optItem", L"Click", [&](PartEvent&) { ++clicks; });
    form.Show();
    EXPECT_EQ(0, ValueOf(form.Get<ControlPart>(L"optItem", 0)));
    EXPECT_NE(0, ValueOf(form.Get<ControlPart>(L"optItem", 1)));
    EXPECT_EQ(0, clicks);
  }
  OleUninitialize();
}

}  // namespace
}  // namespace albrix::test

// A frame control holding parts of both kinds: its Enabled reaches every part it holds,
// nested frames' parts too, and a frame saved disabled disables its parts once they exist.
#include <gtest/gtest.h>
#include <ole2.h>

#include <string>

#include "ControlPart.h"
#include "TestForm.h"

namespace albrix::test {
namespace {

std::wstring Design(const wchar_t* outerSaved) {
  return std::wstring(LR"(Form frmFrames
ClientWidth = 400
ClientHeight = 300
Part fraOuter VelmoFrame.vmFrame
Left = 10
Top = 10
Width = 300
Height = 200
)") + outerSaved +
         LR"(Part lblInside Label
In = fraOuter
Left = 10
Top = 20
Width = 100
Height = 20
Caption = 说明
Part cmdInside VelmoCommandButton.vmButton
In = fraOuter
Left = 10
Top = 50
Width = 80
Height = 25
Part fraInner VelmoFrame.vmFrame
In = fraOuter
Left = 120
Top = 20
Width = 160
Height = 150
Part cmdNested VelmoCommandButton.vmButton
In = fraInner
Left = 10
Top = 30
Width = 80
Height = 25
Part cmdOutside VelmoCommandButton.vmButton
Left = 10
Top = 250
Width = 80
Height = 25
)";
}

class FrameContainerTest : public ::testing::Test {
 protected:
  void SetUp() override { OleInitialize(nullptr); }
  void TearDown() override {
    form_.reset();
    OleUninitialize();
  }
  void Load(const wchar_t* outerSaved = L"") {
    design_ = Design(outerSaved);
    form_ = std::make_unique<TestForm>(design_.c_str());
    form_->Show();
  }
  ControlPart& Control(const wchar_t* name) { return form_->Get<ControlPart>(name); }
  bool ControlEnabled(const wchar_t* name) {
    VARIANT v;
    VariantInit(&v);
    EXPECT_EQ(S_OK, Control(name).Get(L"Enabled", &v));
    return V_VT(&v) == VT_BOOL && V_BOOL(&v) != VARIANT_FALSE;
  }
  void Put(const wchar_t* name, const wchar_t* member, bool value) {
    VARIANT v;
    V_VT(&v) = VT_BOOL;
    V_BOOL(&v) = value ? VARIANT_TRUE : VARIANT_FALSE;
    ASSERT_EQ(S_OK, Control(name).Put(member, v));
  }
  bool LabelEnabled() { return IsWindowEnabled(form_->Require(L"lblInside").Window()) != FALSE; }

  std::wstring design_;
  std::unique_ptr<TestForm> form_;
};

TEST_F(FrameContainerTest, PartsLiveInTheFramesWindow) {
  Load();
  const HWND outer = Control(L"fraOuter").Window();
  EXPECT_EQ(outer, GetParent(form_->Require(L"lblInside").Window()));
  EXPECT_EQ(outer, GetParent(Control(L"cmdInside").Window()));
  EXPECT_EQ(Control(L"fraInner").Window(), GetParent(Control(L"cmdNested").Window()));
}

TEST_F(FrameContainerTest, DisablingTheFrameDisablesEveryPartItHoldsNestedOnesToo) {
  Load();
  Put(L"fraOuter", L"Enabled", false);
  EXPECT_FALSE(LabelEnabled());
  EXPECT_FALSE(ControlEnabled(L"cmdInside"));
  EXPECT_FALSE(ControlEnabled(L"fraInner"));
  EXPECT_FALSE(ControlEnabled(L"cmdNested"));
  EXPECT_FALSE(IsWindowEnabled(Control(L"cmdNested").Window()));
  EXPECT_TRUE(ControlEnabled(L"cmdOutside"));

  Put(L"fraOuter", L"Enabled", true);
  EXPECT_TRUE(LabelEnabled());
  EXPECT_TRUE(ControlEnabled(L"cmdInside"));
  EXPECT_TRUE(ControlEnabled(L"cmdNested"));
  EXPECT_TRUE(IsWindowEnabled(Control(L"cmdNested").Window()));
}

TEST_F(FrameContainerTest, WithoutAutoChiderEnabledOnlyTheFrameChanges) {
  Load();
  Put(L"fraOuter", L"AutoChiderEnabled", false);
  Put(L"fraOuter", L"Enabled", false);
  EXPECT_FALSE(ControlEnabled(L"fraOuter"));
  EXPECT_TRUE(LabelEnabled());
  EXPECT_TRUE(ControlEnabled(L"cmdInside"));
  EXPECT_TRUE(ControlEnabled(L"fraInner"));
  EXPECT_TRUE(ControlEnabled(L"cmdNested"));
}

TEST_F(FrameContainerTest, AFrameSavedDisabledDisablesItsPartsOnceTheyAreMade) {
  Load(L".Enabled = False\n");
  EXPECT_FALSE(ControlEnabled(L"fraOuter"));
  EXPECT_FALSE(LabelEnabled());
  EXPECT_FALSE(ControlEnabled(L"cmdInside"));
  EXPECT_FALSE(ControlEnabled(L"cmdNested"));
  EXPECT_TRUE(ControlEnabled(L"cmdOutside"));
}

}  // namespace
}  // namespace albrix::test

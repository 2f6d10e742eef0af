// Controls saved disabled in a form's design data (their own Enabled = False, the extender's
// left as it is) under a user's real pointer: the runtime keeps them disabled, so a click
// raises nothing, and both their own Enabled and the extender's read False.
#include <gtest/gtest.h>
#include <ole2.h>

#include <string>
#include <vector>

#include "AnsiText.h"
#include "ComRef.h"
#include "ControlPart.h"
#include "MessageLoop.h"
#include "TestForm.h"
#include "support/DesignText.h"
#include "support/RealInput.h"

namespace albrix::test {
namespace {

const struct {
  const wchar_t* name;
  const wchar_t* part;
} kSavedDisabled[] = {
    {L"cmdSaved", L"cmdSaved VelmoCommandButton.vmButton"},
    {L"lnkSaved", L"lnkSaved VelmoHyperlink.vmHyperlink"},
};

std::wstring Design() {
  std::wstring design = FormText(L"frmTest", 300, 200);
  int top = 10;
  for (const auto& saved : kSavedDisabled) {
    design += PartText(saved.part, 10, top, 120, 30, L".Caption = 已停用\n.Enabled = False\n");
    top += 50;
  }
  return design;
}

// The extender's Enabled, as the form's code reads it.
bool ExtenderEnabled(ControlPart& part) {
  ComRef<IDispatch> extender;
  *extender.put() = part.Extender();
  LPOLESTR name = const_cast<LPOLESTR>(L"Enabled");
  DISPID id = DISPID_UNKNOWN;
  extender->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id);
  VARIANT v;
  VariantInit(&v);
  DISPPARAMS none{};
  extender->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &v, nullptr, nullptr);
  return V_VT(&v) == VT_BOOL && V_BOOL(&v) != VARIANT_FALSE;
}

class SavedEnabledTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OleInitialize(nullptr);
    form_ = std::make_unique<TestForm>(design_.c_str());
    form_->Show();
    for (const auto& saved : kSavedDisabled)
      for (const wchar_t* event : {L"Click", L"ClickURL", L"MouseDown"})
        form_->On(saved.name, event, [this, saved, event](PartEvent&) {
          events_.push_back(std::wstring(saved.name) + L" " + event);
        });
  }
  void TearDown() override {
    form_.reset();
    OleUninitialize();
  }

  const std::wstring design_ = Design();
  std::unique_ptr<TestForm> form_;
  RealInput input_{[] { PumpPending(); }};
  std::vector<std::wstring> events_;
};

TEST_F(SavedEnabledTest, AControlSavedDisabledTakesNoClickAndReadsDisabled) {
  for (const auto& saved : kSavedDisabled) {
    SCOPED_TRACE(ToAnsi(saved.name));
    ControlPart& part = form_->Get<ControlPart>(saved.name);
    events_.clear();
    input_.Click(part.Window());
    EXPECT_EQ(events_, std::vector<std::wstring>{});
    EXPECT_FALSE(IsWindowEnabled(part.Window()));
    EXPECT_FALSE(part.GetBool(L"Enabled")) << "its own Enabled";
    EXPECT_FALSE(ExtenderEnabled(part)) << "the extender's Enabled";
  }
}

}  // namespace
}  // namespace albrix::test

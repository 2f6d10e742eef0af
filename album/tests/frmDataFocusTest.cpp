// The catalogue window under a user's real pointer and keys: the focus follows every click
// on its fields, and what is typed lands in the field clicked last.
#include "CatalogueWindowTesting.h"
#include "MessageLoop.h"
#include "support/DropDownList.h"
#include "support/RealInput.h"

namespace albrix::test {
namespace {

class CatalogueFocusTest : public CatalogueWindowTest {
 protected:
  void SetUp() override {
    CatalogueWindowTest::SetUp();
    ChooseType(kJT);  // the condition fields take input once a type is open
  }
  HWND Field(const wchar_t* name) { return Control(name).Window(); }
  // Clicks the field and checks that it took the focus.
  void ClickField(const wchar_t* name) {
    input_.Click(Field(name));
    EXPECT_EQ(GetFocus(), Field(name)) << "the focus after a click on " << ToAnsi(name);
  }

  RealInput input_{[] { PumpPending(); }};
};

TEST_F(CatalogueFocusTest, EachClickedFieldTakesTheFocusAndTheTextTypedNext) {
  ClickField(L"cmbName");
  input_.Type(L"猴");
  EXPECT_EQ(Text(L"cmbName"), L"猴");

  ClickField(L"cmbNumber");
  input_.Type(L"8");
  EXPECT_EQ(Text(L"cmbNumber"), L"8");

  ClickField(L"cmbName");
  input_.Type(L"年");
  EXPECT_EQ(Text(L"cmbName"), L"猴年");
  EXPECT_EQ(Text(L"cmbNumber"), L"8");
}

TEST_F(CatalogueFocusTest, TheTypeListClickedAfterAnotherFieldTakesTheFocusAndEscapeClosesIt) {
  for (int round = 0; round < 2; ++round) {
    ClickField(L"cmbTypeList");
    EXPECT_TRUE(OpenList()) << "round " << round;
    input_.Key(L"Escape");
    EXPECT_FALSE(OpenList()) << "round " << round;
    EXPECT_EQ(GetFocus(), Field(L"cmbTypeList"));
    EXPECT_EQ(LongOf(L"cmbTypeList", L"ListIndex"), kJT);
    ClickField(L"cmbName");
  }
}

}  // namespace
}  // namespace albrix::test

// The grid and its own scroll bar under a user's real pointer: each click moves the focus
// to what was clicked, the grid (through its rows) or the bar it hosts, however often, and
// the one UI-active control of the form is the one clicked.
#include "DataListTesting.h"
#include "MessageLoop.h"
#include "support/RealInput.h"

namespace albrix::test {
namespace {

class DataListClickFocusTest : public DataListTest {
 protected:
  RealInput input_{[] { PumpPending(); }};
};

TEST_F(DataListClickFocusTest, ClicksMoveTheFocusBetweenTheRowsAndTheHostedBar) {
  SetUpHeader();
  ShowIssues(150);
  ASSERT_TRUE(VerticalBar());
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    input_.Click(Box());
    EXPECT_EQ(GetFocus(), GridWindow());
    input_.Click(VerticalBar());
    EXPECT_EQ(GetFocus(), VerticalBar());
  }
}

TEST_F(DataListClickFocusTest, TheFormHasOneUIActiveControlWhetherTheGridOrItsBarWasClicked) {
  SetUpHeader();
  ShowIssues(150);
  ASSERT_TRUE(VerticalBar());
  const Part* bar = PartFromWindow(VerticalBar());
  ASSERT_NE(bar, nullptr);
  // Each time the one left active would not tell the form of its activation again.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    input_.Click(Box());
    EXPECT_EQ(form_->ActiveControl(), grid_);
    input_.Click(VerticalBar());
    EXPECT_EQ(form_->ActiveControl(), bar);
  }
}

}  // namespace
}  // namespace albrix::test

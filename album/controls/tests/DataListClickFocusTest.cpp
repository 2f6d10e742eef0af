// The grid and its own scroll bar under a user's real pointer: each click moves the focus
// to what was clicked, the grid (through its rows) or the bar it hosts, however often.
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

}  // namespace
}  // namespace albrix::test

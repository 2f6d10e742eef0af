// Pages opened in the online window's content pane by a user's real click on the index: how
// they read on the screen (preformatted text line for line, a cell that does not wrap, a
// cell coloured by a class rule), captured from the display.
#include <winsock2.h>
// before windows.h
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MessageLoop.h"
#include "OnlineInputTest.h"
#include "support/RealInput.h"
#include "support/WindowCapture.h"

namespace albrix::test {
namespace {

constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr int kLine = 20;  // the line height of the index and of the pages

// What the content pane shows once the page behind a link of the index has opened: lines of
// text, and the box of one colour.
struct OpenedPage {
  const char* name;
  int link;         // its line in the index
  int lines;        // the first this many line boxes of the pane hold ink, and no others
  COLORREF colour;  // CLR_INVALID: none looked for
  RECT colourBox;   // where it fills; right -1: as wide as its content makes it
};

class frmOnlineLayoutTest : public OnlineInputTest, public ::testing::WithParamInterface<OpenedPage> {
 protected:
  void SetUp() override {
    OnlineInputTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(Open(L"layoutidx.htm", {L"pre.htm", L"nowrap.htm", L"classes.htm"}));
  }

  // A click of the left button through the display on a line of the index, the pointer
  // resting there first; returns once the content pane has its page.
  void ClickLink(int line) {
    ASSERT_NO_FATAL_FAILURE(input_.Click(Pane(0), {6, kLine * line + kLine / 2}));
    PumpUntil([&] { return completed_[1] > 0; }, "the page did not open in the content pane");
  }

  RealInput input_{[] { PumpPending(); }};
};

bool Dark(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128; }

TEST_P(frmOnlineLayoutTest, ThePageOpenedByAClickOnTheIndexReadsOnTheScreenAsWritten) {
  ASSERT_NO_FATAL_FAILURE(ClickLink(GetParam().link));
  const HWND pane = Pane(1);
  RECT client;
  GetClientRect(pane, &client);
  RedrawWindow(pane, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  const WindowCapture shown(pane, client.right, client.bottom);

  // The line boxes holding ink, and the box of the colour looked for.
  std::vector<bool> inked(static_cast<std::size_t>(client.bottom / kLine), false);
  RECT box{client.right, client.bottom, -1, -1};
  for (int y = 0; y < client.bottom / kLine * kLine; ++y)
    for (int x = 0; x < client.right; ++x) {
      const COLORREF c = shown.At(x, y);
      if (Dark(c)) inked[static_cast<std::size_t>(y / kLine)] = true;
      if (c == GetParam().colour)
        box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
               std::max<LONG>(box.bottom, y + 1)};
    }
  for (std::size_t line = 0; line < inked.size(); ++line)
    EXPECT_EQ(inked[line], static_cast<int>(line) < GetParam().lines) << "line " << line;
  if (GetParam().colour == CLR_INVALID) return;
  const RECT& expected = GetParam().colourBox;
  EXPECT_EQ(box.left, expected.left);
  EXPECT_EQ(box.top, expected.top);
  EXPECT_EQ(box.bottom, expected.bottom);
  if (expected.right >= 0) {
    EXPECT_EQ(box.right, expected.right);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, frmOnlineLayoutTest,
    ::testing::Values(OpenedPage{"TwelveLinesOfPreformattedTextAreTwelveLines", 0, 12, CLR_INVALID, {}},
                      OpenedPage{"ANowrapCellKeepsA34LetterWordOnOneLine", 1, 1, kGreen, {0, 0, -1, kLine}},
                      OpenedPage{"AClassRuleColoursItsCell", 2, 1, kGreen, {80, 0, 160, kLine}}),
    [](const ::testing::TestParamInfo<OpenedPage>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace albrix::test

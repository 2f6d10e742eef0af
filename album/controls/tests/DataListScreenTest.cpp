// The resize line of the header's grip, read back from the screen: it follows the drag,
// stops short of the minimum width and leaves the screen as it was. The screen is shared:
// these tests run alone (RUN_SERIAL).
#include "DataListTesting.h"

namespace albrix::test {
namespace {

class DataListScreenTest : public DataListTest {
 protected:
  // The screen's pixels along a row through the middle of the row frame.
  std::vector<COLORREF> ScreenRow() {
    RECT frame;
    GetWindowRect(Frame(), &frame);
    HDC screen = GetDC(nullptr);
    std::vector<COLORREF> row;
    for (long x = frame.left; x < frame.right; ++x) row.push_back(GetPixel(screen, x, (frame.top + frame.bottom) / 2));
    ReleaseDC(nullptr, screen);
    return row;
  }
  // Columns (from the frame's left) where two rows differ.
  static std::vector<long> Changed(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) {
    std::vector<long> columns;
    for (size_t x = 0; x < a.size() && x < b.size(); ++x)
      if (a[x] != b[x]) columns.push_back(static_cast<long>(x));
    return columns;
  }
  void Mouse(UINT message, int x, WPARAM buttons) { SendMessageW(Cell(1), message, buttons, MAKELPARAM(x, 10)); }
};

TEST_F(DataListScreenTest, TheGripsLineFollowsTheDragStopsAtTheMinimumAndLeavesTheScreenAsItWas) {
  SetWindowPos(form_->Window(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetUpHeader();
  ShowIssues(150);
  RECT cell;
  GetClientRect(Cell(1), &cell);
  const int grip = cell.right - 1, cellLeft = 42;
  RedrawWindow(form_->Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  const std::vector<COLORREF> before = ScreenRow();

  Mouse(WM_MOUSEMOVE, grip, 0);
  Mouse(WM_LBUTTONDOWN, grip, MK_LBUTTON);
  Mouse(WM_MOUSEMOVE, grip + 20, MK_LBUTTON);
  EXPECT_EQ(Changed(before, ScreenRow()), (std::vector<long>{cellLeft + grip + 20, cellLeft + grip + 21}));
  Mouse(WM_MOUSEMOVE, 100, MK_LBUTTON);  // below the minimum width: the line stays
  EXPECT_EQ(Changed(before, ScreenRow()), (std::vector<long>{cellLeft + grip + 20, cellLeft + grip + 21}));
  Mouse(WM_LBUTTONUP, 100, 0);
  EXPECT_TRUE(Changed(before, ScreenRow()).empty());
}

}  // namespace
}  // namespace albrix::test

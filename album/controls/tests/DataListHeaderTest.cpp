// The grid's header: cells side by side, skin states, clicks that ask the host to sort,
// the grip that widens the flexible column, and the bars the header's width calls for.
#include <olectl.h>

#include "DataListTesting.h"
#include "support/TestPicture.h"

namespace albrix::test {
namespace {

// The skin strip of the tests: four 20 x 22 cells, each of one state's colour.
ComRef<IPictureDisp> StateSkin() {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 80, 22);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  for (int state = 0; state < 4; ++state) {
    GdiObject<HBRUSH> brush(CreateSolidBrush(kStateColour[state]));
    RECT cell{20 * state, 0, 20 * state + 20, 22};
    FillRect(dc, &cell, brush.get());
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  return PictureOf(bitmap).As<IPictureDisp>(IID_IPictureDisp);
}

class DataListHeaderTest : public DataListTest {
 protected:
  void SetUp() override {
    DataListTest::SetUp();
    SetUpHeader();
    ComRef<IPictureDisp> skin = StateSkin();
    VARIANT v;
    V_VT(&v) = VT_DISPATCH;
    V_DISPATCH(&v) = skin.get();
    ASSERT_EQ(S_OK, Invoke(Grid(), kSkin, DISPATCH_PROPERTYPUTREF, &v, 1, nullptr).hr);
  }
  // The colour of a cell's left edge, clear of its caption.
  COLORREF Look(int cell) { return Snapshot(Cell(cell)).At(1, 11); }
  long Left(int cell) { return PlaceIn(Cell(cell), Box()).left; }
  long Width(int cell) {
    RECT r = PlaceIn(Cell(cell), Box());
    return r.right - r.left;
  }
  void Mouse(int cell, UINT message, int x, int y = 10) {
    const WPARAM buttons = message == WM_LBUTTONDOWN || (message == WM_MOUSEMOVE && dragging_) ? MK_LBUTTON : 0;
    SendMessageW(Cell(cell), message, buttons, MAKELPARAM(x, y));
  }
  void ClickCell(int cell, int x) {
    Mouse(cell, WM_MOUSEMOVE, x);
    Mouse(cell, WM_LBUTTONDOWN, x);
    Mouse(cell, WM_LBUTTONUP, x);
  }
  // Presses the grip of cell 1, moves to each x, releases at the last.
  void DragGrip(std::initializer_list<int> xs) {
    const int grip = Width(1) - 1;
    Mouse(1, WM_MOUSEMOVE, grip);
    Mouse(1, WM_LBUTTONDOWN, grip);
    dragging_ = true;
    int last = grip;
    for (int x : xs) Mouse(1, WM_MOUSEMOVE, last = x);
    dragging_ = false;
    Mouse(1, WM_LBUTTONUP, last);
  }
  std::wstring Caption(long index) {
    Variant arg(index), result;
    Invoke(Grid(), kGetHeaderCaption, DISPATCH_METHOD, &arg, 1, &result);
    return result.Text();
  }
  bool dragging_ = false;
};

TEST_F(DataListHeaderTest, CellsStandSideBySideAndAWiderCellMovesTheOnesAfterIt) {
  EXPECT_EQ(Left(1), 42);
  EXPECT_EQ(Left(2), 242);
  EXPECT_EQ(Left(3), 310);
  ASSERT_EQ(S_OK, UpdateHeader(1, L"", 250, true, 200).hr);
  EXPECT_EQ(Width(1), 250);
  EXPECT_EQ(Left(2), 292);
  EXPECT_EQ(Left(3), 360);
  EXPECT_EQ(Caption(1), L"名称");  // an empty caption keeps the one there
  EXPECT_EQ(Caption(3), L"发行数量");
}

TEST_F(DataListHeaderTest, AnIndexOutsideTheCellsFailsAndChangesNothing) {
  for (long index : {-1L, 4L, 5L}) EXPECT_EQ(UpdateHeader(index, L"x", 50, true, 20).hr, DISP_E_EXCEPTION) << index;
  for (long width : {-1L, 40000L}) EXPECT_EQ(UpdateHeader(1, L"x", width, true, 20).hr, DISP_E_EXCEPTION) << width;
  EXPECT_EQ(Caption(1), L"名称");
  ASSERT_EQ(S_OK, Call(kClearHeader).hr);
  EXPECT_EQ(UpdateHeader(2, L"x", 50, true, 20).hr, DISP_E_EXCEPTION);  // above n + 1
  Variant arg(1L), result;
  EXPECT_EQ(Invoke(Grid(), kGetHeaderCaption, DISPATCH_METHOD, &arg, 1, &result).hr, DISP_E_EXCEPTION);
  EXPECT_EQ(Caption(0), L"志号");
  EXPECT_EQ(Cell(1), nullptr);
}

TEST_F(DataListHeaderTest, SortIndexShowsTheSortedCellAndRepaintsNothingWhenUnchanged) {
  EXPECT_EQ(Look(2), kStateColour[0]);
  PutLong(kSortIndex, 2);
  EXPECT_EQ(Look(2), kStateColour[3]);
  Mouse(2, WM_LBUTTONDOWN, 30);
  EXPECT_EQ(Look(2), kStateColour[2]);
  PutLong(kSortIndex, 2);
  EXPECT_EQ(Look(2), kStateColour[2]);  // keeps the pressed look
  Mouse(2, WM_LBUTTONUP, 30);
  PutLong(kSortIndex, 3);
  EXPECT_EQ(Look(2), kStateColour[0]);
  EXPECT_EQ(Look(3), kStateColour[3]);
  Variant bad(7L);
  EXPECT_EQ(Put(Grid(), kSortIndex, bad).hr, DISP_E_EXCEPTION);
  EXPECT_EQ(Look(3), kStateColour[3]);
}

TEST_F(DataListHeaderTest, APointerOverACellLooksHotAndAPressLooksPressed) {
  PutLong(kSortIndex, 0);
  Mouse(2, WM_MOUSEMOVE, 30);
  EXPECT_EQ(Look(2), kStateColour[1]);
  Mouse(2, WM_LBUTTONDOWN, 30);
  EXPECT_EQ(Look(2), kStateColour[2]);
  Mouse(2, WM_LBUTTONUP, 30);
  Mouse(2, WM_MOUSEMOVE, 30, 40);  // below the cell
  EXPECT_EQ(Look(2), kStateColour[0]);
  Mouse(0, WM_MOUSEMOVE, 10);
  EXPECT_EQ(Look(0), kStateColour[1]);
  Mouse(0, WM_MOUSEMOVE, 10, -5);
  EXPECT_EQ(Look(0), kStateColour[3]);  // the sorted cell returns to its sorted look
}

TEST_F(DataListHeaderTest, HeaderClickComesOnlyWithRecordsAndNeverFromTheGrip) {
  ClickCell(2, 30);
  EXPECT_TRUE(form_->events.empty() || form_->events.back().rfind(L"HeaderClick", 0) != 0);
  ShowIssues(0);
  form_->events.clear();
  ClickCell(2, 30);
  EXPECT_EQ(std::count(form_->events.begin(), form_->events.end(), L"HeaderClick 2"), 0);
  ShowIssues(10);
  form_->events.clear();
  ClickCell(2, 30);
  EXPECT_EQ(form_->events, std::vector<std::wstring>{L"HeaderClick 2"});
  form_->events.clear();
  ClickCell(1, Width(1) - 1);
  EXPECT_TRUE(form_->events.empty());
}

TEST_F(DataListHeaderTest, TheGripWidensTheFlexibleCellAndAWiderHeaderShowsTheHorizontalBar) {
  ShowIssues(150);
  const long rest = 384 - 42 - 68 - 70;  // the frame beside the vertical bar, less the fixed cells
  ASSERT_EQ(Width(1), rest);             // the frame's resize gave cell 1 the width left over
  EXPECT_FALSE(IsWindowVisible(HorizontalBar()));
  DragGrip({rest + 20, rest + 40});
  EXPECT_EQ(Width(1), rest + 40);
  EXPECT_EQ(Left(2), 42 + rest + 40);
  EXPECT_TRUE(IsWindowVisible(HorizontalBar()));
  DragGrip({120, 100});  // below the minimum: the line stops, the width ends at what is left over
  EXPECT_EQ(Width(1), rest);
  EXPECT_FALSE(IsWindowVisible(HorizontalBar()));
}

TEST_F(DataListHeaderTest, TheHorizontalBarMovesHeaderAndRowsTogether) {
  grid_->Move(10, 10, 300, kHeight);
  ShowIssues(150);
  ASSERT_TRUE(IsWindowVisible(HorizontalBar()));
  RECT bar;
  GetClientRect(HorizontalBar(), &bar);
  // The right arrow steps on the bar's repeat timer while it is held.
  SendMessageW(HorizontalBar(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(bar.right - 4, 8));
  const DWORD start = GetTickCount();
  while (PlaceIn(Box(), Frame()).left == 0 && GetTickCount() - start < 5000) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(1);
  }
  SendMessageW(HorizontalBar(), WM_LBUTTONUP, 0, MAKELPARAM(bar.right - 4, 8));
  const long left = PlaceIn(Box(), Frame()).left;
  EXPECT_LT(left, 0);
  EXPECT_EQ(PlaceIn(Cell(1), Frame()).left, 42 + left);  // the header moves with the rows
}

TEST_F(DataListHeaderTest, ASizeWhereOneBarCallsForTheOtherSettlesInOneResize) {
  ShowIssues(150);
  grid_->Move(10, 10, 390, kHeight);  // beside the vertical bar the 380-pixel header no longer fits
  EXPECT_TRUE(IsWindowVisible(VerticalBar()));
  EXPECT_TRUE(IsWindowVisible(HorizontalBar()));
  RECT frame;
  GetClientRect(Frame(), &frame);
  EXPECT_EQ(frame.right, 390 - 16);
  EXPECT_EQ(frame.bottom, kHeight - 16);
  RECT box;
  GetClientRect(Box(), &box);
  EXPECT_EQ(box.bottom, kHeight - 16);
}

}  // namespace
}  // namespace albrix::test

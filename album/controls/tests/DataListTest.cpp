// The record list grid on a form, over the sample's JT list, driven through its dispatch
// interface and real window messages; the rows read back from the row surface's image.
#include "DataListTesting.h"
#include "Recordset.h"
#include "support/MessagePump.h"

namespace albrix::test {
namespace {

// A row has text when pixels of `colour` lie in its name cell.
bool HasText(const Snapshot& rows, const RECT& cell, COLORREF colour = kText) { return rows.Count(cell, colour) > 0; }

// The parameter is the number of records assigned to the grid.
class DataListRowsTest : public DataListTest, public ::testing::WithParamInterface<long> {};

TEST_P(DataListRowsTest, BackgroundStripesAndLinesCoverTheSurfaceWhateverTheRecordCount) {
  SetUpHeader();
  ShowIssues(GetParam());
  Snapshot rows(Box());
  const int right = rows.Width() - 2;
  // Rows are 19 pixels apart with an 18-pixel body; the loop visits each row that fits completely
  // on the surface, even where there is no record.
  for (int i = 1; RowTop(i) + 18 < rows.Height(); ++i) {
    const long top = RowTop(i), bottom = top + 18;
    // Odd rows carry the stripe colour and even rows the plain background, whatever the record
    // count.
    EXPECT_EQ(rows.At(right, top + 2), i % 2 == 1 ? kStripe : kBack) << "row " << i;
    EXPECT_EQ(rows.At(right, bottom), kLine) << "row " << i;
    // A vertical line stands at the left edge of each of cells 1 to 3, at mid-row height.
    for (int cell = 1; cell <= 3; ++cell)
      EXPECT_EQ(rows.At(PlaceIn(Cell(cell), Box()).left, top + 9), kLine) << "row " << i << " cell " << cell;
  }
  // The surface shows 15 rows, so with 150 records only the first 15 have text and with 3 records
  // only 3 do.
  const int drawn = std::min<long>(GetParam(), 15);
  for (int i = 1; i <= 15; ++i) EXPECT_EQ(HasText(rows, NameCell(i)), i <= drawn) << "row " << i;
}

// Zero records, fewer than a page, and many pages.
INSTANTIATE_TEST_SUITE_P(RecordCounts, DataListRowsTest, ::testing::Values(0, 3, 150));

// True when the row surface shows, in a row's cell, just what DrawTextA draws there in the
// rows' font (宋体 9 pt) over the row's own background.
bool ShowsText(const Snapshot& rows, const std::string& gbk, RECT cell, UINT flags, COLORREF background) {
  // Draws the expected text into an off-screen bitmap the size of the surface, then compares it
  // with the snapshot pixel by pixel.
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(screen, rows.Width(), rows.Height()));
  ReleaseDC(nullptr, screen);
  GdiObject<HFONT> font = FontSpec{}.Create();
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap.get()), oldFont = SelectObject(dc, font.get());
  GdiObject<HBRUSH> brush(CreateSolidBrush(background));
  FillRect(dc, &cell, brush.get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kText);
  RECT drawn = cell;
  DrawTextA(dc, gbk.c_str(), static_cast<int>(gbk.size()), &drawn, flags);
  bool same = true;
  // Only the pixels inside the cell are compared, and the loops stop at the first pixel that
  // differs.
  for (long y = cell.top; y < cell.bottom && same; ++y)
    for (long x = cell.left; x < cell.right && same; ++x) same = GetPixel(dc, x, y) == rows.At(x, y);
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteDC(dc);
  return same;
}

// The union gives three rows: row 1 is a real record, row 2 has a null 序号 and text in the date and
// quantity fields, and row 3 has nulls beside the number 5000.
TEST_F(DataListTest, DatesQuantitiesAndValuesThatAreNeitherDrawAsTheGridFormatsThem) {
  SetUpHeader();
  auto records = std::make_shared<Recordset>();
  records->Open(L"Select id,序号,名称,发行时间,发行数量 from list where id=1 union all "
                L"Select 2,null,'x','不详','很多' union all Select 3,'J3',null,null,5000",
                *catalogue_.ActiveConnection());
  ComRef<IDispatch> object = ComRef<IDispatch>::Adopt(CreateRecordsetObject(records));
  ASSERT_EQ(S_OK, Assign(object.get()).hr);
  ASSERT_EQ(S_OK, Call(kRefresh).hr);
  Snapshot rows(Box());
  const UINT single = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  auto cell = [&](int column, int row) {
    RECT c = PlaceIn(Cell(column), Box());
    // Text is inset 6 pixels from each side in cell 0 and 3 pixels in the other cells; the text
    // box is the row's 18-pixel body.
    return RECT{c.left + (column == 0 ? 6 : 3), RowTop(row), c.right - (column == 0 ? 6 : 3), RowTop(row) + 18};
  };
  // A date is drawn as year-month-day, centred, with an ellipsis; rows 1 and 3 lie on stripes and
  // row 2 on the plain background.
  EXPECT_TRUE(ShowsText(rows, "1974-03-18", cell(2, 1), single | DT_CENTER | DT_WORD_ELLIPSIS, kStripe));
  EXPECT_TRUE(ShowsText(rows, "3692.00", cell(3, 1), single | DT_RIGHT, kStripe));
  EXPECT_TRUE(ShowsText(rows, "\xB2\xBB\xCF\xEA", cell(2, 2), single | DT_CENTER | DT_WORD_ELLIPSIS, kBack));  // 不详
  EXPECT_TRUE(ShowsText(rows, "\xBA\xDC\xB6\xE0", cell(3, 2), single | DT_RIGHT, kBack));  // 很多
  EXPECT_TRUE(ShowsText(rows, "", cell(0, 2), single, kBack));  // Null
  EXPECT_TRUE(ShowsText(rows, "", cell(1, 3), single, kStripe));
  EXPECT_TRUE(ShowsText(rows, "", cell(2, 3), single, kStripe));
  // The quantity 5000 is expected to be drawn as 0.50, right-aligned.
  EXPECT_TRUE(ShowsText(rows, "0.50", cell(3, 3), single | DT_RIGHT, kStripe));
}

// Without SetUpHeader the grid has only header cell 0, so nothing at or below y 22 carries a
// stripe or a line.
TEST_F(DataListTest, WithOnlyCellZeroNothingIsDrawnInTheRowArea) {
  ShowIssues(150);
  Snapshot rows(Box());
  EXPECT_EQ(rows.Count(RECT{0, 22, rows.Width(), rows.Height()}, kStripe), 0);
  EXPECT_EQ(rows.Count(RECT{0, 22, rows.Width(), rows.Height()}, kLine), 0);
}

// 14 records fill exactly one page, so the bar stays hidden; 15 records show it with a range of
// one step.
TEST_F(DataListTest, APageOfRecordsKeepsTheBarHiddenAndOneMoreShowsItWithOneStep) {
  SetUpHeader();
  ShowIssues(14);
  EXPECT_FALSE(IsWindowVisible(VerticalBar()));
  ShowIssues(15);
  EXPECT_TRUE(IsWindowVisible(VerticalBar()));
  Focus();
  Wheel(5);
  // Five wheel notches scroll only one row, so row 1 now shows record 2.
  EXPECT_EQ(SelectedBy(1), 2);  // the bar stops at Max 1
  ShowIssues(0);
  EXPECT_FALSE(IsWindowVisible(VerticalBar()));
}

// Scrolls to the end of 150 records.
TEST_F(DataListTest, TheBottomPageDrawsOneRowMoreThanAPageAndNonePastTheLastRecord) {
  SetUpHeader();
  ShowIssues(150);
  Focus();
  // After 135 steps record 136 is at the top and row 15 shows record 150.
  Wheel(135);
  Snapshot before(Box());
  EXPECT_TRUE(HasText(before, NameCell(15)));  // records 136 to 150
  // One step further, record 150 sits in row 14 and row 15 stays empty.
  Wheel(1);
  Snapshot last(Box());
  EXPECT_TRUE(HasText(last, NameCell(14)));
  EXPECT_FALSE(HasText(last, NameCell(15)));
  EXPECT_EQ(SelectedBy(14), 150);
}

TEST_F(DataListTest, APressOnARowSelectsItsRecordOnceAndDrawsItInTheSelectedColour) {
  SetUpHeader();
  ShowIssues(3);
  EXPECT_EQ(SelectedBy(2), 2);
  // Selected is zero-based, so the second record reads as 1.
  EXPECT_EQ(GetLong(kSelected), 1);
  Snapshot rows(Box());
  EXPECT_TRUE(HasText(rows, NameCell(2), kSelectedText));
  EXPECT_FALSE(HasText(rows, NameCell(2), kText));
  EXPECT_TRUE(HasText(rows, NameCell(1), kText));
  EXPECT_FALSE(HasText(rows, NameCell(1), kSelectedText));
  EXPECT_EQ(SelectedBy(2), 0);  // already selected
  EXPECT_EQ(SelectedBy(5), 0);  // below the last record
  EXPECT_EQ(GetLong(kSelected), 1);
  form_->events.clear();
  // Right and middle presses raise SelectItem just as the left button does.
  PressRow(3, WM_RBUTTONDOWN);  // any button selects
  PressRow(1, WM_MBUTTONDOWN);
  EXPECT_EQ(form_->events, (std::vector<std::wstring>{L"SelectItem 3", L"SelectItem 1"}));
}

TEST_F(DataListTest, ANewRecordSetClearsTheSelection) {
  SetUpHeader();
  ShowIssues(3);
  ASSERT_EQ(SelectedBy(2), 2);
  ShowIssues(5);
  // Assigning a new record set resets Selected to -1, so pressing row 2 again raises the event.
  EXPECT_EQ(GetLong(kSelected), -1);
  EXPECT_EQ(SelectedBy(2), 2);
}

TEST_F(DataListTest, AfterTheGridShrinksScrollingToTheEndStillReachesTheLastRecord) {
  SetUpHeader();
  ShowIssues(150);
  // Height is 22 for the header, five 19-pixel rows, and 16 more.
  grid_->Move(10, 10, kWidth, 22 + 19 * 5 + 16);  // five rows
  Focus();
  // Scrolling well past the end stops at the last page, where row 5 shows record 150.
  Wheel(200);
  EXPECT_EQ(SelectedBy(5), 150);
}

TEST_F(DataListTest, AWheelNotchScrollsAFocusedGridAndNothingOnceAShortListIsAssigned) {
  SetUpHeader();
  ShowIssues(150);
  Focus();
  Wheel(1);
  EXPECT_EQ(SelectedBy(1), 2);
  ShowIssues(3);
  // Three records need no scrolling, so the notch leaves record 1 in row 1.
  Wheel(1);
  EXPECT_EQ(SelectedBy(1), 1);
  ShowIssues(150);  // the bar shows again while the grid has the focus
  Wheel(2);
  EXPECT_EQ(SelectedBy(1), 3);
}

TEST_F(DataListTest, AClosedOrForeignRecordSetDrawsNoRowsAndFailsNothing) {
  SetUpHeader();
  ComRef<IDispatch> issues = Issues(20);
  ASSERT_EQ(S_OK, Assign(issues.get()).hr);
  // Closing the record set after assigning it leaves the grid holding a closed set.
  RecordsetOf(issues.get())->Close();
  EXPECT_EQ(S_OK, Call(kRefresh).hr);
  EXPECT_FALSE(HasText(Snapshot(Box()), NameCell(1)));
  EXPECT_EQ(SelectedBy(1), 0);
  // The grid itself stands in as a non-record-set object: it is accepted and kept, but draws no
  // rows.
  ComRef<IDispatch> foreign(Grid());  // any other object: kept, but no rows
  EXPECT_EQ(S_OK, Assign(foreign.get()).hr);
  EXPECT_EQ(S_OK, Call(kRefresh).hr);
  Variant kept;
  Get(Grid(), kRecords, kept);
  EXPECT_EQ(kept.vt, VT_DISPATCH);
  EXPECT_FALSE(IsWindowVisible(VerticalBar()));
  EXPECT_EQ(S_OK, Assign(nullptr).hr);
  EXPECT_FALSE(IsWindowVisible(VerticalBar()));
}

TEST_F(DataListTest, AFieldMissingFromTheRecordSetFailsRefreshAsAnAutomationError) {
  SetUpHeader();
  auto records = std::make_shared<Recordset>();
  records->Open(L"Select id,名称 from list", *catalogue_.ActiveConnection());
  ComRef<IDispatch> object = ComRef<IDispatch>::Adopt(CreateRecordsetObject(records));
  // The missing field is only found at Refresh, which reports it as an exception with a
  // description.
  EXPECT_EQ(S_OK, Assign(object.get()).hr);  // quietly, with the reference kept
  CallResult refresh = Call(kRefresh);
  EXPECT_EQ(refresh.hr, DISP_E_EXCEPTION);
  EXPECT_FALSE(refresh.description.empty());
}

TEST_F(DataListTest, WithTheHeaderHiddenRowsShowTheSecondFieldFromTheTop) {
  SetUpHeader();
  Variant hide(false);
  ASSERT_EQ(S_OK, Put(Grid(), kShowHeader, hide).hr);
  auto records = std::make_shared<Recordset>();
  records->Open(L"Select id,名称 from list where id<=15", *catalogue_.ActiveConnection());
  ComRef<IDispatch> object = ComRef<IDispatch>::Adopt(CreateRecordsetObject(records));
  ASSERT_EQ(S_OK, Assign(object.get()).hr);
  ASSERT_EQ(S_OK, Call(kRefresh).hr);
  Snapshot rows(Box());
  // With the header hidden the first row starts at the top: stripe at y 2, bottom line at y 18.
  EXPECT_EQ(rows.At(rows.Width() - 2, 2), kStripe);
  EXPECT_EQ(rows.At(rows.Width() - 2, 18), kLine);
  EXPECT_TRUE(HasText(rows, RECT{0, 1, 200, 17}));
  EXPECT_FALSE(IsWindowVisible(Cell(0)));
  EXPECT_TRUE(IsWindowVisible(VerticalBar()));  // the page is still 14 rows: 22 pixels less
  // A press at y 9 now lands in row 1.
  SendMessageW(Box(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 9));
  SendMessageW(Box(), WM_LBUTTONUP, 0, MAKELPARAM(100, 9));
  EXPECT_EQ(form_->events.back(), L"SelectItem 1");
}

TEST_F(DataListTest, TheGridsOwnKeysArePassedOn) {
  form_->events.clear();
  SendMessageW(GridWindow(), WM_KEYDOWN, VK_DOWN, 0);
  SendMessageW(GridWindow(), WM_CHAR, 'a', 0);
  SendMessageW(GridWindow(), WM_KEYUP, VK_DOWN, 0);
  // The key events carry the virtual-key codes and character codes unchanged: VK_DOWN is 40 and
  // 'a' is 97.
  EXPECT_EQ(form_->events, (std::vector<std::wstring>{L"KeyDown 40", L"KeyPress 97", L"KeyUp 40"}));
}

TEST_F(DataListTest, AChineseCharacterIsOneKeyPressInTheCodePage) {
  // Typed (a character message) and from an input method, whose character comes posted.
  form_->events.clear();
  SendMessageW(GridWindow(), WM_CHAR, L'中', 0);
  // The IME character goes through SendMessageA with its two code-page bytes in one WPARAM; the
  // grid posts the resulting KeyPress, so the loop is pumped until it arrives.
  SendMessageA(GridWindow(), WM_IME_CHAR, 0xD6D0, 1);
  PumpUntil([&] { return form_->events.size() >= 2; }, "the input method's KeyPress");
  EXPECT_EQ(form_->events, (std::vector<std::wstring>{L"KeyPress -10544", L"KeyPress -10544"}));  // D6D0
}

TEST_F(DataListTest, AGridLowerThanItsHeaderHasAPageOfNoRows) {
  SetUpHeader();
  // A height of 15 is less than the 22-pixel header, so a page holds no rows.
  grid_->Move(10, 10, kWidth, 15);
  ShowIssues(1);
  EXPECT_TRUE(IsWindowVisible(VerticalBar()));  // one record is more than a page of none
  ShowIssues(0);
  EXPECT_FALSE(IsWindowVisible(VerticalBar()));
}

TEST_F(DataListTest, AGridWithoutHeaderCellsHidingItsHeaderDrawsRowsAcrossTheWholeFrame) {
  Variant hide(false);
  ASSERT_EQ(S_OK, Put(Grid(), kShowHeader, hide).hr);
  auto records = std::make_shared<Recordset>();
  records->Open(L"Select id,名称 from list where id<=3", *catalogue_.ActiveConnection());
  ComRef<IDispatch> object = ComRef<IDispatch>::Adopt(CreateRecordsetObject(records));
  ASSERT_EQ(S_OK, Assign(object.get()).hr);
  ASSERT_EQ(S_OK, Call(kRefresh).hr);
  Snapshot rows(Box());
  // With no header cells and the header hidden, the row surface spans the grid's full width.
  EXPECT_EQ(rows.Width(), kWidth);
  EXPECT_EQ(rows.At(kWidth - 2, 2), kStripe);
}

TEST_F(DataListTest, TheCornerBetweenTheBarsPassesOnTheMouseAndTheRowsDoNot) {
  SetUpHeader();
  grid_->Move(10, 10, 300, kHeight);  // a header wider than the frame
  ShowIssues(150);
  ASSERT_TRUE(IsWindowVisible(VerticalBar()) && IsWindowVisible(HorizontalBar()));
  RECT client;
  GetClientRect(GridWindow(), &client);
  form_->events.clear();
  // The corner square between the two bars raises MouseDown and MouseUp with button 1, while a
  // press on a row raises only SelectItem.
  SendMessageW(GridWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.right - 4, client.bottom - 4));
  SendMessageW(GridWindow(), WM_LBUTTONUP, 0, MAKELPARAM(client.right - 4, client.bottom - 4));
  EXPECT_EQ(form_->events, (std::vector<std::wstring>{L"MouseDown 1", L"MouseUp 1"}));
  form_->events.clear();
  PressRow(1);
  EXPECT_EQ(form_->events, std::vector<std::wstring>{L"SelectItem 1"});
}

}  // namespace
}  // namespace albrix::test

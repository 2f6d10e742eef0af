// The list box's layout and painting, read back pixel by pixel from the picture it draws
// for its host (IViewObject) into a memory bitmap.
#include <windows.h>

#include <gtest/gtest.h>

#include "ControlPicture.h"
#include "ListBoxTesting.h"

namespace albrix::test {
namespace {

constexpr COLORREF kBack = RGB(0xFA, 0xFA, 0xFA);          // BackColor &HFAFAFA
constexpr COLORREF kHighlight = RGB(0xBA, 0xE3, 0xF5);     // HighLightColor &HF5E3BA
constexpr COLORREF kNormalArrowFace = RGB(0xE4, 0xE9, 0xEF);  // the default bar skin, normal row
// The default check-box strip: disabled cells (3 and 7) have this face and this tick.
constexpr COLORREF kDisabledFace = RGB(0xF0, 0xF0, 0xF0);
constexpr COLORREF kDisabledTick = RGB(0xA6, 0xA6, 0xA6);
constexpr int kCheckCell = 13;

class ListBoxPaintTest : public ListBoxTest {
 protected:
  ControlPicture Picture() { return ControlPicture(control.get(), ClientSize().cx, ClientSize().cy); }
  // The bar's column of a picture: the default skin's cells are 16 wide, inside a 1-pixel frame.
  static RECT BarColumn(const ControlPicture& picture) {
    return RECT{picture.Width() - 17, 1, picture.Width() - 1, picture.Height() - 1};
  }
};

TEST_F(ListBoxPaintTest, IntegralHeightKeepsWholeRowsAndLargeChangeCountsThem) {
  const long row = RowHeight();
  Site(SIZE{150, 100});
  AddItems(30);
  const long visible = (100 - 6) / row;
  PutLong(kTopIndex, 1000);
  EXPECT_EQ(30 - (visible - 1) - 1, GetLong(kTopIndex));  // LargeChange = visible rows - 1
  ASSERT_EQ(S_OK, PutBool(kIntegralHeight, true).hr);
  EXPECT_EQ(100 - (100 - 6) % row, ClientSize().cy);
  EXPECT_EQ(150, ClientSize().cx);
}

TEST_F(ListBoxPaintTest, AnUndersizedControlGrowsToItsMinimumAtOnce) {
  Site(SIZE{10, 10});
  const TEXTMETRICW metrics = AmbientTextMetrics();
  const long minWidth = metrics.tmAveCharWidth + 2 * 16 + 6;
  const long minHeight = std::max<long>(metrics.tmHeight + 2 + 6, 2 * 17);
  EXPECT_EQ(minWidth, ClientSize().cx);
  EXPECT_EQ(minHeight, ClientSize().cy);
}

TEST_F(ListBoxPaintTest, AControlThatGrewToItsMinimumPagesByItsNewHeight) {
  Site(SIZE{150, 40});
  AddItems(10);
  // The largest spacing the height allows makes rows taller than the control: it grows to
  // one row's height.
  const long space = ClientSize().cy - 6;
  ASSERT_EQ(S_OK, PutLong(kItemSpace, space).hr);
  ASSERT_EQ(AmbientTextHeight() + space + 6, ClientSize().cy);
  PutLong(kTopIndex, 1000);
  EXPECT_EQ(10 - 1, GetLong(kTopIndex));  // one row a page (LargeChange 0): the last item on top
}

TEST_F(ListBoxPaintTest, FewItemsLeaveTheBarDisabledAndTheRestOfTheListInTheBackground) {
  SiteRows(6);
  AddItems(3);
  {
    const ControlPicture picture = Picture();
    EXPECT_EQ(0, picture.CountOf(kNormalArrowFace, BarColumn(picture)));
    const long emptyTop = 3 + 3 * RowHeight();
    const RECT empty{4, static_cast<LONG>(emptyTop), picture.Width() - 20, picture.Height() - 3};
    EXPECT_EQ((empty.right - empty.left) * (empty.bottom - empty.top), picture.CountOf(kBack, empty));
  }
  AddItems(10);
  const ControlPicture picture = Picture();
  EXPECT_GT(picture.CountOf(kNormalArrowFace, BarColumn(picture)), 20);
}

TEST_F(ListBoxPaintTest, WithoutIntegralHeightTheRowBelowTheWholeOnesIsCutTwoAboveTheBottom) {
  const long row = RowHeight();
  Site(SIZE{150, 6 * row + 6 + row / 2});
  ASSERT_EQ(S_OK, PutLong(kStyle, kMultipleSelect).hr);
  AddItems(10);
  ASSERT_EQ(S_OK, SetSelected(-1, true).hr);
  ASSERT_EQ(0, GetLong(kTopIndex));
  const ControlPicture picture = Picture();
  const int bottom = picture.Height();
  const int x = picture.Width() - 25;  // right of the texts
  EXPECT_EQ(kHighlight, picture.At(x, 3 + 6 * row + 1));  // the seventh row is drawn
  EXPECT_EQ(kHighlight, picture.At(x, bottom - 3));
  EXPECT_EQ(kBack, picture.At(x, bottom - 2));
}

TEST_F(ListBoxPaintTest, DisabledCheckListShowsDisabledCellsAndDisabledTextWithoutHighlight) {
  SiteRows(6);
  ASSERT_EQ(S_OK, PutLong(kStyle, kCheck).hr);
  ASSERT_EQ(S_OK, PutLong(kDisabledTextColor, 0x0000FF).hr);  // red
  AddItems(3);
  SetSelected(0, true);
  SetSelected(2, true);
  PutLong(kListIndex, 1);
  ASSERT_EQ(S_OK, PutBool(kEnabled, false).hr);
  const ControlPicture picture = Picture();
  const long rowHeight = std::max<long>(AmbientTextHeight(), kCheckCell) + 2;
  for (long k = 0; k < 3; ++k) {
    const int top = static_cast<int>(3 + k * rowHeight + (rowHeight - kCheckCell) / 2);
    SCOPED_TRACE(k);
    EXPECT_EQ(k == 1 ? kDisabledFace : kDisabledTick, picture.At(3 + 3, top + 6));
    EXPECT_EQ(kDisabledFace, picture.At(3 + 10, top + 2));
  }
  const RECT texts{kCheckCell + 9, 3, picture.Width() - 22, static_cast<LONG>(3 + 3 * rowHeight)};
  EXPECT_GT(picture.CountOf(RGB(255, 0, 0), texts), 10);
  EXPECT_EQ(0, picture.CountOf(RGB(0, 0, 0), texts));
  EXPECT_EQ(0, picture.CountOf(kHighlight, RECT{0, 0, picture.Width(), picture.Height()}));
}

TEST_F(ListBoxPaintTest, EnabledCheckListHighlightsTheCurrentRowAndChecksTheSelected) {
  SiteRows(6);
  ASSERT_EQ(S_OK, PutLong(kStyle, kCheck).hr);
  AddItems(3);
  SetSelected(2, true);
  PutLong(kListIndex, 1);
  const ControlPicture picture = Picture();
  const long rowHeight = std::max<long>(AmbientTextHeight(), kCheckCell) + 2;
  const int middleOfRow1 = static_cast<int>(3 + rowHeight + rowHeight / 2);
  EXPECT_EQ(kHighlight, picture.At(picture.Width() - 24, middleOfRow1));
  EXPECT_NE(kHighlight, picture.At(picture.Width() - 24, middleOfRow1 + static_cast<int>(rowHeight)));
}

}  // namespace
}  // namespace albrix::test

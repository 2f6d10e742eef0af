// The list box driven by the window messages a user's mouse and keys produce, sent to the
// hosted control's window; the results read back through its members and events.
#include <windows.h>

#include <gtest/gtest.h>

#include "ListBoxTesting.h"
#include "MessageLoop.h"

namespace albrix::test {
namespace {

constexpr int kTextX = 60;   // inside the text part of every row
constexpr int kCheckX = 8;   // inside the check part of a Check row

class ListBoxMessageTest : public ListBoxTest {
 protected:
  void Open(long style, long items, long rows = 6) {
    SiteRows(rows);
    ASSERT_EQ(S_OK, PutLong(kStyle, style).hr);
    AddItems(items);
    container.Events().Clear();
  }
  static LPARAM At(int x, int y) { return MAKELPARAM(static_cast<WORD>(static_cast<short>(x)), static_cast<WORD>(y)); }
  static int RowY(long row) { return 3 + static_cast<int>(row * RowHeight() + RowHeight() / 2); }
  void Press(long row, WPARAM keys = 0, int x = kTextX) {
    Send(WM_LBUTTONDOWN, MK_LBUTTON | keys, At(x, RowY(row)));
    // The test is the only source of pointer input: a real pointer move would reach the
    // captured window.
    ReleaseCapture();
  }
  void Release(long row, int x = kTextX) { Send(WM_LBUTTONUP, 0, At(x, RowY(row))); }
  void Click(long row, WPARAM keys = 0, int x = kTextX) {
    Press(row, keys, x);
    Release(row, x);
  }
  void DragTo(int x, int y) { Send(WM_MOUSEMOVE, MK_LBUTTON, At(x, y)); }
  void MoveTo(int x, int y) { Send(WM_MOUSEMOVE, 0, At(x, y)); }
  // A key as the host sees it: the KeyDown handler sets the shift state the key is handled with.
  void Key(WORD code, short shift = 0) {
    container.Events().handler = [shift](DISPID id, DISPPARAMS& params) {
      if (id == kKeyDownEvent) *V_I2REF(&params.rgvarg[0]) = shift;
    };
    Send(WM_KEYDOWN, code, 0);
    container.Events().handler = nullptr;
  }
  std::vector<long> Selection() { return SelectedItems(); }
};

using Indexes = std::vector<long>;

TEST_F(ListBoxMessageTest, APressBelowTheLastItemDoesNothingAndRaisesNothing) {
  Open(kStand, 3);
  Click(4);
  EXPECT_EQ(-1, GetLong(kListIndex));
  EXPECT_EQ(0, GetLong(kSelCount));
  EXPECT_EQ(0u, Count(kItemClickEvent));
  EXPECT_EQ(1u, Count(kMouseDownEvent));  // the window's own events are still relayed
}

TEST_F(ListBoxMessageTest, StandPressSelectsTheItemAndClicksOncePerChange) {
  Open(kStand, 5);
  Click(2);
  Click(2);
  Click(4);
  EXPECT_EQ(Selection(), (Indexes{4}));
  EXPECT_EQ(Arguments(kItemClickEvent), (Indexes{2, 4}));
  EXPECT_EQ(3u, Count(kMouseDownEvent));
  EXPECT_EQ(3u, Count(kMouseUpEvent));
  // The relayed pointer position is in pixels.
  for (const RecordedEvent& e : container.Events().Events()) {
    if (e.id != kMouseDownEvent) continue;
    ASSERT_EQ(4u, e.args.size());
    EXPECT_EQ(1, e.args[0].iVal);
    EXPECT_EQ(static_cast<float>(kTextX), e.args[2].fltVal);
    EXPECT_EQ(static_cast<float>(RowY(2)), e.args[3].fltVal);
    break;
  }
}

TEST_F(ListBoxMessageTest, CheckTextPressMovesTheCaretFirstAndTogglesOnTheSecondPress) {
  Open(kCheck, 5);
  Click(1);
  EXPECT_EQ(1, GetLong(kListIndex));
  EXPECT_FALSE(SelectedAt(1));
  EXPECT_EQ(Arguments(kItemClickEvent), (Indexes{1}));
  EXPECT_EQ(0u, Count(kItemCheckEvent));
  Click(1);
  EXPECT_TRUE(SelectedAt(1));
  EXPECT_EQ(Arguments(kItemCheckEvent), (Indexes{1}));
  EXPECT_EQ(1u, Count(kItemClickEvent));
}

TEST_F(ListBoxMessageTest, CheckPartPressOnAnotherItemTogglesAndClicks) {
  Open(kCheck, 5);
  Click(1);
  container.Events().Clear();
  Click(3, 0, kCheckX);
  EXPECT_TRUE(SelectedAt(3));
  EXPECT_EQ(3, GetLong(kListIndex));
  EXPECT_EQ(Arguments(kItemCheckEvent), (Indexes{3}));
  EXPECT_EQ(Arguments(kItemClickEvent), (Indexes{3}));
}

TEST_F(ListBoxMessageTest, DoubleClickOnACheckPartTogglesTwiceAndRaisesOneItemDoubleClick) {
  Open(kCheck, 5);
  Click(2, 0, kCheckX);
  Send(WM_LBUTTONDBLCLK, MK_LBUTTON, At(kCheckX, RowY(2)));
  ReleaseCapture();
  Release(2, kCheckX);
  EXPECT_FALSE(SelectedAt(2));
  EXPECT_EQ(Arguments(kItemCheckEvent), (Indexes{2, 2}));
  EXPECT_EQ(Arguments(kItemDBClickEvent), (Indexes{2}));
  EXPECT_EQ(1u, Count(kDblClickEvent));
}

TEST_F(ListBoxMessageTest, ShiftClickSelectsARangeAndASecondShiftClickInsideAddsNothing) {
  Open(kMultipleSelect, 12);
  Click(5);
  Click(8, MK_SHIFT);
  EXPECT_EQ(Selection(), (Indexes{5, 6, 7, 8}));
  Click(6, MK_SHIFT);
  EXPECT_EQ(Selection(), (Indexes{5, 6, 7, 8}));
  EXPECT_EQ(6, GetLong(kListIndex));
  Click(3, MK_CONTROL);
  EXPECT_EQ(Selection(), (Indexes{3, 5, 6, 7, 8}));
  Click(6, MK_CONTROL);
  EXPECT_EQ(Selection(), (Indexes{3, 5, 7, 8}));
  Click(1, MK_CONTROL | MK_SHIFT);  // both: nothing changes
  EXPECT_EQ(Selection(), (Indexes{3, 5, 7, 8}));
  Click(2);
  EXPECT_EQ(Selection(), (Indexes{2}));
}

TEST_F(ListBoxMessageTest, ShiftPageKeysExtendFromTheAnchorByLargeChange) {
  Open(kMultipleSelect, 12, 4);  // 4 rows: LargeChange 3
  Click(5);
  Key(VK_PRIOR, 1);
  EXPECT_EQ(Selection(), (Indexes{2, 3, 4, 5}));
  EXPECT_EQ(2, GetLong(kListIndex));
  Click(5);
  Key(VK_NEXT, 1);
  EXPECT_EQ(Selection(), (Indexes{5, 6, 7, 8}));
  EXPECT_EQ(8, GetLong(kListIndex));
  Key(VK_UP);
  EXPECT_EQ(Selection(), (Indexes{7}));
  Key(VK_DOWN, 1);
  Key(VK_DOWN, 1);
  EXPECT_EQ(Selection(), (Indexes{7, 8, 9}));
  Key(VK_HOME, 1);
  EXPECT_EQ(Selection(), (Indexes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(ListBoxMessageTest, ArrowAndEndKeysMoveTheSelectionAndClick) {
  Open(kStand, 8);
  Key(VK_DOWN);
  EXPECT_EQ(Selection(), (Indexes{0}));
  Key(VK_DOWN);
  Key(VK_END);
  EXPECT_EQ(Selection(), (Indexes{7}));
  EXPECT_EQ(2, GetLong(kTopIndex));  // 6 rows: the last item is the last row
  Key(VK_HOME);
  EXPECT_EQ(Selection(), (Indexes{0}));
  EXPECT_EQ(0, GetLong(kTopIndex));
  EXPECT_EQ(Arguments(kItemClickEvent), (Indexes{0, 1, 7, 0}));
}

TEST_F(ListBoxMessageTest, DownArrowOnTheLastItemRaisesOnlyKeyDown) {
  Open(kStand, 4);
  PutLong(kListIndex, 3);
  container.Events().Clear();
  Key(VK_DOWN);
  EXPECT_EQ(3, GetLong(kListIndex));
  ASSERT_EQ(1u, container.Events().Events().size());
  EXPECT_EQ(kKeyDownEvent, container.Events().Events()[0].id);
}

TEST_F(ListBoxMessageTest, SpaceTogglesTheCaretItemInCheckStyle) {
  Open(kCheck, 4);
  Key(VK_SPACE);
  EXPECT_TRUE(SelectedAt(0));
  PutLong(kListIndex, 2);
  Key(VK_SPACE);
  EXPECT_TRUE(SelectedAt(2));
  EXPECT_EQ(Arguments(kItemCheckEvent), (Indexes{0, 2}));
}

TEST_F(ListBoxMessageTest, DraggingDownAndBackUpSelectsTheRangeItPassed) {
  Open(kMultipleSelect, 10);
  Press(2);
  DragTo(kTextX, RowY(3));
  DragTo(kTextX, RowY(4));
  EXPECT_EQ(Selection(), (Indexes{2, 3, 4}));
  DragTo(kTextX, RowY(3));
  EXPECT_EQ(Selection(), (Indexes{2, 3}));
  Release(3);
  EXPECT_EQ(Arguments(kItemClickEvent), (Indexes{2}));  // dragging raises no ItemClick
}

TEST_F(ListBoxMessageTest, ADragPastTheLeftEdgeStaysASelectionDrag) {
  Open(kStand, 10);
  Press(1);
  DragTo(-5, RowY(3));
  EXPECT_EQ(Selection(), (Indexes{3}));
  DragTo(kTextX, RowY(4));
  EXPECT_EQ(Selection(), (Indexes{4}));
  Release(4);
}

TEST_F(ListBoxMessageTest, DraggingBelowTheListScrollsRowByRowToTheEndExtendingTheSelection) {
  Open(kMultipleSelect, 20);  // 6 rows: LargeChange 5, the last page starts at 14
  Press(2);
  DragTo(kTextX, ClientSize().cy - 1);
  ASSERT_TRUE(PumpUntil([&] { return GetLong(kTopIndex) == 14; }));
  const std::size_t scrolls = Count(kScrollEvent);
  EXPECT_GE(scrolls, 14u);
  // The first step lands on the last visible row (6) beside the one pressed; from there on
  // each step extends the range: 2 and 6 ... 19.
  EXPECT_EQ(15, GetLong(kSelCount));
  EXPECT_TRUE(SelectedAt(2));
  EXPECT_FALSE(SelectedAt(5));
  EXPECT_EQ(19, GetLong(kListIndex));
  Release(5);
  EXPECT_EQ(14, GetLong(kTopIndex));
}

TEST_F(ListBoxMessageTest, AWheelNotchScrollsOneRowOnlyWhileTheListScrolls) {
  Open(kStand, 3);
  Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
  EXPECT_EQ(0, GetLong(kTopIndex));
  AddItems(10);
  Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-360)), 0);
  EXPECT_EQ(1, GetLong(kTopIndex));
  Send(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  EXPECT_EQ(0, GetLong(kTopIndex));
}

TEST_F(ListBoxMessageTest, HoverReportsEachNewItemButNotTheFirstOneNorTheLeave) {
  Open(kStand, 5);
  PutBool(kGetHoverItem, true);
  MoveTo(kTextX, RowY(0));
  EXPECT_EQ(1u, Count(kMouseIntoEvent));
  EXPECT_EQ(0u, Count(kMouseHoverItemEvent));
  MoveTo(kTextX, RowY(1));
  MoveTo(kTextX, RowY(1) + 1);
  MoveTo(kTextX, 2);
  EXPECT_EQ(Arguments(kMouseHoverItemEvent), (Indexes{1, -1}));
  Send(WM_MOUSELEAVE);
  EXPECT_EQ(1u, Count(kMouseLeaveEvent));
  EXPECT_EQ(2u, Count(kMouseHoverItemEvent));
  MoveTo(kTextX, RowY(2));
  EXPECT_EQ(2u, Count(kMouseIntoEvent));
}

TEST_F(ListBoxMessageTest, TheWindowAnswersWithTheFontsHandle) {
  Open(kStand, 0);
  Variant font;
  ASSERT_EQ(S_OK, Get(Control(), kFont, font).hr);
  ComRef<IFont> object;
  ASSERT_EQ(S_OK, font.pdispVal->QueryInterface(IID_IFont, object.put_void()));
  HFONT handle = nullptr;
  object->get_hFont(&handle);
  EXPECT_EQ(reinterpret_cast<LRESULT>(handle), Send(WM_GETFONT));
}

TEST_F(ListBoxMessageTest, KeyPressGivesTheCodePageCodeOfTheCharacter) {
  Open(kStand, 0);
  Send(WM_CHAR, L'中');
  Send(WM_CHAR, L'a');
  SendMessageA(Window(), WM_CHAR, 0xD6, 0);  // the same character in two bytes
  SendMessageA(Window(), WM_CHAR, 0xD0, 0);
  std::vector<short> codes;
  for (const RecordedEvent& e : container.Events().Events())
    if (e.id == kKeyPressEvent) codes.push_back(e.args[0].iVal);
  EXPECT_EQ(codes, (std::vector<short>{static_cast<short>(0xD6D0), 'a', static_cast<short>(0xD6D0)}));
}

TEST_F(ListBoxMessageTest, AThumbDragGoesOnWhenThePointerLeavesTheBarAndTheControl) {
  Open(kStand, 20);  // 6 rows: LargeChange 5, the last page starts at 14
  // The thumb of the default bar skin (cells 16 wide, arrows 17 long) at the top of its track.
  const int x = ClientSize().cx - 1 - 8, y = 1 + 17 + 3;
  Send(WM_MOUSEMOVE, 0, At(x, y));
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(x, y));
  DragTo(kTextX, RowY(1));  // over the rows: still the thumb, no selection
  DragTo(-40, ClientSize().cy + 200);  // outside the control, below it
  EXPECT_EQ(14, GetLong(kTopIndex));
  EXPECT_EQ(Selection(), Indexes{});
  DragTo(-40, -200);  // above it
  EXPECT_EQ(0, GetLong(kTopIndex));
  Send(WM_LBUTTONUP, 0, At(-40, -200));
  EXPECT_EQ(Selection(), Indexes{});
  EXPECT_EQ(0u, Count(kItemClickEvent));
}

}  // namespace
}  // namespace albrix::test

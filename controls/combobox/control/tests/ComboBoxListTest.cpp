// The drop-down list driven by the window messages a user's mouse and keys produce, sent to
// the hosted combo box's window and to its list window (no window manager: mouse messages go
// to the list directly); the results read back through the control's members and events.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ComboBoxTesting.h"
#include "TestPictures.h"
#include "support/MessagePump.h"
#include "support/WindowCapture.h"

namespace albrix::test {
namespace {

using Indexes = std::vector<long>;
constexpr int kRowX = 40;  // inside the rows of every list
constexpr COLORREF kHighlight = RGB(0xBA, 0xE3, 0xF5);  // HighLightColor &HF5E3BA

// The real pointer rests far from where the lists open, from before any window of the
// process exists (its input arrives late): a list shown under it would hear of it, a move
// without buttons, which hot tracks a row and stops a drag's auto-scroll.
const bool kPointerParked =
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1) != FALSE;

class ComboBoxListTest : public ComboBoxTest {
 protected:
  void Open(long style, long items, long current = -1) {
    Site();
    ASSERT_EQ(S_OK, PutLong(kStyle, style).hr);
    AddItems(items);
    if (current >= 0) {
      ASSERT_EQ(S_OK, PutLong(kListIndex, current).hr);
    }
    container.Events().Clear();
  }
  static int RowY(long row) { return 3 + static_cast<int>(row * RowHeight() + RowHeight() / 2); }
  static void ToList(HWND list, UINT message, WPARAM wp, int x, int y) { SendMessageW(list, message, wp, At(x, y)); }
  static void Hover(HWND list, long row) { ToList(list, WM_MOUSEMOVE, 0, kRowX, RowY(row)); }
  // The pointer comes over the row, then presses and releases there.
  static void ClickRow(HWND list, long row) {
    Hover(list, row);
    ToList(list, WM_LBUTTONDOWN, MK_LBUTTON, kRowX, RowY(row));
    ToList(list, WM_LBUTTONUP, 0, kRowX, RowY(row));
  }
  void Key(WORD code, UINT message = WM_KEYDOWN) { Send(message, code, 0); }
  // Two items of which only the second begins with b; b typed into the empty field.
  void TypeBWith(long matching) {
    Open(kDropDownCombo, 0);
    AddItem(L"apple");
    AddItem(L"banana");
    ASSERT_EQ(S_OK, PutLong(kMatching, matching).hr);
    Send(WM_CHAR, 'b', 0);
  }
  static RECT Bounds(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
  }
  static int Height(HWND window) { return static_cast<int>(Bounds(window).bottom - Bounds(window).top); }
  // Twelve items in a list that opens with a bar, and the pointer pressed on its third row;
  // null when no list opened.
  HWND PressThirdRowOfTwelve() {
    Open(kDropDownList, 12);
    HWND list = PressButton();
    if (!list) return nullptr;
    ToList(list, WM_MOUSEMOVE, 0, kRowX, RowY(2));
    ToList(list, WM_LBUTTONDOWN, MK_LBUTTON, kRowX, RowY(2));
    return list;
  }
};

TEST_F(ComboBoxListTest, AShortListIsAsHighAsItsItemsAndAsWideAsTheControlWithNoBar) {
  Open(kDropDownList, 3);
  HWND list = PressButton();
  ASSERT_TRUE(list);
  const RECT control = Bounds(Window()), bounds = Bounds(list);
  EXPECT_EQ(bounds.bottom - bounds.top, 3 * RowHeight() + 6);
  EXPECT_EQ(bounds.right - bounds.left, control.right - control.left);
  EXPECT_EQ(bounds.left, control.left);
  EXPECT_EQ(bounds.top, control.bottom + 1);
  EXPECT_EQ(GetCapture(), list);
  EXPECT_EQ(1u, Count(kDropDownEvent));
  // Without a bar the wheel moves the current item.
  Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
  EXPECT_EQ(0, GetLong(kListIndex));
  EXPECT_EQ(Arguments(kSelectedIndexChangedEvent), (Indexes{0}));
}

TEST_F(ComboBoxListTest, ALongListShowsShowItemCountRowsAndScrollsThemWithTheWheel) {
  Open(kDropDownList, 12, 1);
  HWND list = PressButton();
  ASSERT_TRUE(list);
  const RECT bounds = Bounds(list);
  EXPECT_EQ(bounds.bottom - bounds.top, 10 * RowHeight() + 6);
  // Max 2: five notches toward the user scroll two rows; the current item stays.
  for (int i = 0; i < 5; ++i) Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
  EXPECT_EQ(1, GetLong(kListIndex));
  EXPECT_EQ(0u, Count(kSelectedIndexChangedEvent));
  Hover(list, 0);
  EXPECT_EQ(2, GetLong(kListIndex));
  // LargeChange 9: the last row shows item 11.
  Hover(list, 9);
  EXPECT_EQ(11, GetLong(kListIndex));
}

TEST_F(ComboBoxListTest, AThumbDraggedFromTheBarScrollsTheRowsAndTheListStaysOpen) {
  Open(kDropDownList, 12, 0);
  HWND list = PressButton();
  ASSERT_TRUE(list);
  const RECT bounds = Bounds(list);
  const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
  // The thumb of the default bar skin (cells 16 wide, arrows 17 long) at the top of its track.
  const int x = width - 1 - 8, y = 1 + 17 + 3;
  ToList(list, WM_MOUSEMOVE, 0, x, y);
  ToList(list, WM_LBUTTONDOWN, MK_LBUTTON, x, y);
  // A press in the bar drags on wherever the pointer goes, over the rows too.
  ToList(list, WM_MOUSEMOVE, MK_LBUTTON, kRowX, height - 1);
  ToList(list, WM_LBUTTONUP, 0, kRowX, height - 1);
  EXPECT_EQ(OpenList(), list);
  EXPECT_EQ(GetCapture(), list);
  EXPECT_EQ(0, GetLong(kListIndex));  // the current item stays
  Hover(list, 0);
  EXPECT_EQ(2, GetLong(kListIndex));  // the rows moved to the end: item 2 on top
  EXPECT_EQ(0u, Count(kSelectedIndexChangedEvent));
}

TEST_F(ComboBoxListTest, AShowItemCountBelowOneShowsOneRowWithABar) {
  Open(kDropDownList, 3);
  ASSERT_EQ(S_OK, PutLong(kShowItemCount, 0).hr);
  HWND list = PressButton();
  ASSERT_TRUE(list);
  const RECT bounds = Bounds(list);
  EXPECT_EQ(bounds.bottom - bounds.top, RowHeight() + 6);
  EXPECT_EQ(0, GetLong(kShowItemCount));  // kept as given
  Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
  Hover(list, 0);
  EXPECT_EQ(1, GetLong(kListIndex));  // the wheel scrolled the one row
}

TEST_F(ComboBoxListTest, ARowPressDraggedBelowTheListScrollsItUntilTheLastItem) {
  HWND list = PressThirdRowOfTwelve();
  ASSERT_TRUE(list);
  ToList(list, WM_MOUSEMOVE, MK_LBUTTON, kRowX, Height(list) - 1);
  // Each tick scrolls a row and makes the new last row current, up to the end of the list.
  PumpUntil([this] { return GetLong(kListIndex) == 11; }, "the last item current");
  EXPECT_EQ(0u, Count(kSelectedIndexChangedEvent));
  ToList(list, WM_LBUTTONUP, 0, kRowX, RowY(9));
  EXPECT_FALSE(OpenList());
  EXPECT_EQ(Arguments(kSelectedIndexChangedEvent), (Indexes{11}));
}

TEST_F(ComboBoxListTest, ARowPressDraggedBelowTheListWithNoTimerLeftLeavesTheListWorking) {
  HWND list = PressThirdRowOfTwelve();
  ASSERT_TRUE(list);
  // Every timer the platform has is taken: the drag's auto-scroll cannot start.
  std::vector<UINT_PTR> taken;
  for (UINT_PTR id; (id = SetTimer(nullptr, 0, 1000000, nullptr)) != 0 && taken.size() < 100000;) taken.push_back(id);
  ToList(list, WM_MOUSEMOVE, MK_LBUTTON, kRowX, Height(list) - 1);
  for (const UINT_PTR id : taken) KillTimer(nullptr, id);
  ASSERT_LT(taken.size(), 100000u) << "the platform never ran out of timers";
  EXPECT_EQ(GetLong(kListIndex), 2);  // nothing scrolled
  ToList(list, WM_LBUTTONUP, 0, kRowX, RowY(2));
  EXPECT_FALSE(OpenList());
  EXPECT_EQ(Arguments(kSelectedIndexChangedEvent), (Indexes{2}));
}

TEST_F(ComboBoxListTest, AControlNearTheScreenBottomOpensItsListAboveItself) {
  Open(kDropDownList, 3);
  const int screen = GetSystemMetrics(SM_CYSCREEN);
  SetWindowPos(container.Window(), nullptr, 0, screen - 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  HWND list = PressButton();
  ASSERT_TRUE(list);
  const RECT control = Bounds(Window()), bounds = Bounds(list);
  EXPECT_EQ(bounds.bottom, control.top - 1);
}

TEST_F(ComboBoxListTest, PressAndReleaseOnARowAcceptsIt) {
  Open(kDropDownCombo, 5);
  HWND list = PressButton();
  ASSERT_TRUE(list);
  Hover(list, 1);
  ClickRow(list, 3);
  EXPECT_FALSE(OpenList());
  EXPECT_EQ(3, GetLong(kListIndex));
  EXPECT_EQ(GetText(kText), L"项目3");
  EXPECT_EQ(Arguments(kSelectedIndexChangedEvent), (Indexes{3}));
  EXPECT_EQ(2u, Count(kClickEvent));  // the control's click, then the list's
}

TEST_F(ComboBoxListTest, APressOnARowDraggedOutAndReleasedThereCancels) {
  Open(kDropDownList, 5, 1);
  HWND list = PressButton();
  ToList(list, WM_LBUTTONDOWN, MK_LBUTTON, kRowX, RowY(3));
  ToList(list, WM_MOUSEMOVE, MK_LBUTTON, -30, RowY(4));
  ToList(list, WM_LBUTTONUP, 0, -30, RowY(4));
  EXPECT_FALSE(OpenList());
  EXPECT_EQ(1, GetLong(kListIndex));
  EXPECT_EQ(GetText(kText), L"项目1");
  EXPECT_EQ(0u, Count(kSelectedIndexChangedEvent));
}

TEST_F(ComboBoxListTest, APressOutsideTheListCancelsAtOnce) {
  Open(kDropDownList, 5);
  HWND list = PressButton();
  Hover(list, 2);
  ToList(list, WM_LBUTTONDOWN, MK_LBUTTON, -5, -5);
  EXPECT_FALSE(OpenList());
  EXPECT_EQ(-1, GetLong(kListIndex));
  EXPECT_EQ(GetText(kText), L"");
  EXPECT_EQ(0u, Count(kSelectedIndexChangedEvent));
}

TEST_F(ComboBoxListTest, EscAfterHoveringReturnsToTheItemTheHostKnows) {
  struct Case {
    long current;
    const wchar_t* text;
  } const cases[] = {{1, L"项目1"}, {-1, L""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    Open(kDropDownList, 5, c.current);
    HWND list = PressButton();
    Hover(list, 3);
    Hover(list, 4);
    EXPECT_EQ(4, GetLong(kListIndex));  // hot tracking follows the mouse silently
    Key(VK_ESCAPE);
    EXPECT_FALSE(OpenList());
    EXPECT_EQ(c.current, GetLong(kListIndex));
    EXPECT_EQ(GetText(kText), c.text);
    EXPECT_EQ(0u, Count(kSelectedIndexChangedEvent));
    container.Unsite();
  }
}

TEST_F(ComboBoxListTest, EnterOnAnUnchangedItemStillRaisesSelectedIndexChanged) {
  Open(kDropDownList, 5, 2);
  PressButton();
  Key(VK_RETURN);
  EXPECT_FALSE(OpenList());
  EXPECT_EQ(Arguments(kSelectedIndexChangedEvent), (Indexes{2}));
}

TEST_F(ComboBoxListTest, UpAtTheFirstItemStaysAndEndGoesToTheLast) {
  Open(kDropDownCombo, 5, 0);
  Key(VK_UP);
  EXPECT_EQ(0, GetLong(kListIndex));
  EXPECT_EQ(0u, Count(kSelectedIndexChangedEvent));
  Key(VK_END);
  EXPECT_EQ(4, GetLong(kListIndex));
  EXPECT_EQ(GetText(kText), L"项目4");
  Key(VK_DOWN);
  EXPECT_EQ(4, GetLong(kListIndex));
  Key(VK_HOME);
  EXPECT_EQ(0, GetLong(kListIndex));
  EXPECT_EQ(Arguments(kSelectedIndexChangedEvent), (Indexes{4, 0}));
}

TEST_F(ComboBoxListTest, AltDownOpensTheListWithTheCaptureAndRaisesKeyDownWithAlt) {
  Open(kDropDownList, 5);
  Key(VK_DOWN, WM_SYSKEYDOWN);
  HWND list = OpenList();
  ASSERT_TRUE(list);
  EXPECT_EQ(GetCapture(), list);
  ASSERT_EQ(1u, Count(kKeyDownEvent));
  const RecordedEvent& e = container.Events().Events().front();
  ASSERT_EQ(2u, e.args.size());
  EXPECT_EQ(40, e.args[0].iVal);
  EXPECT_EQ(4, e.args[1].iVal);
  Key(VK_DOWN);  // the keys move the current item in the open list
  Key(VK_DOWN);
  EXPECT_EQ(1, GetLong(kListIndex));
  Key(VK_RETURN);
  EXPECT_FALSE(OpenList());
  EXPECT_EQ(Arguments(kSelectedIndexChangedEvent), (Indexes{0, 1, 1}));
}

TEST_F(ComboBoxListTest, LosingTheFocusDisablingOrANewFontCancelsTheOpenList) {
  struct Case {
    const char* name;
    std::function<void()> act;
  } const cases[] = {
      {"FocusLost", [this] { Send(WM_KILLFOCUS, 0, 0); }},
      {"Disabled", [this] { ASSERT_EQ(S_OK, PutBool(kEnabled, false).hr); }},
      {"NewFont",
       [this] {
         const ComRef<IDispatch> font = AmbientFont().As<IDispatch>(IID_IDispatch);
         ASSERT_EQ(S_OK, PutRef(Control(), kFont, font.get()).hr);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(kDropDownList, 5, 1);
    HWND list = PressButton();
    Hover(list, 3);
    c.act();
    EXPECT_FALSE(OpenList());
    EXPECT_EQ(1, GetLong(kListIndex));
    EXPECT_NE(GetCapture(), list);
    EXPECT_EQ(0u, Count(kSelectedIndexChangedEvent));
    container.Unsite();
  }
}

TEST_F(ComboBoxListTest, FillCompletesTheTypedTextAndSelectsTheTail) {
  TypeBWith(1);
  EXPECT_EQ(GetText(kText), L"banana");
  EXPECT_EQ(1, GetLong(kSelStart));
  EXPECT_EQ(5, GetLong(kSelLength));
  Send(WM_CHAR, 'x', 0);  // replaces the completed tail
  EXPECT_EQ(GetText(kText), L"bx");
  Send(WM_KEYDOWN, VK_BACK, 0);
  EXPECT_EQ(GetText(kText), L"b");  // a deletion completes nothing
  EXPECT_EQ(3u, Count(kChangeEvent));
}

TEST_F(ComboBoxListTest, ShowListOpensOnAMatchAndClosesWhenNothingMatches) {
  TypeBWith(2);
  HWND list = OpenList();
  ASSERT_TRUE(list);
  EXPECT_EQ(GetCapture(), list);
  EXPECT_EQ(1, GetLong(kListIndex));  // shown current, the text as typed
  EXPECT_EQ(GetText(kText), L"b");
  Send(WM_CHAR, 'x', 0);
  EXPECT_FALSE(OpenList());
  EXPECT_EQ(-1, GetLong(kListIndex));
  EXPECT_EQ(GetText(kText), L"bx");
  EXPECT_EQ(1u, Count(kDropDownEvent));
  EXPECT_EQ(2u, Count(kChangeEvent));
  EXPECT_EQ(0u, Count(kSelectedIndexChangedEvent));
}

TEST_F(ComboBoxListTest, ADoubleByteCharacterReachesTheEditor) {
  Open(kDropDownCombo, 0);
  Send(WM_CHAR, 0x4E2D, 0);
  EXPECT_EQ(GetText(kText), L"中");
  ASSERT_EQ(1u, Count(kKeyPressEvent));
  EXPECT_EQ(static_cast<short>(0xD6D0), container.Events().Events().front().args[0].iVal);
}

TEST_F(ComboBoxListTest, AKeyPressHandlerThatClearsTheCharacterKeepsItOut) {
  Open(kDropDownCombo, 0);
  container.Events().handler = [](DISPID id, DISPPARAMS& params) {
    if (id == kKeyPressEvent && *V_I2REF(&params.rgvarg[0]) != '7') *V_I2REF(&params.rgvarg[0]) = 0;
  };
  Send(WM_CHAR, 'a', 0);
  Send(WM_CHAR, '7', 0);
  Send(WM_CHAR, 0x4E2D, 0);
  container.Events().handler = nullptr;
  EXPECT_EQ(GetText(kText), L"7");
}

// What a KeyPress handler leaves: only one character of the code page is typed.
TEST_F(ComboBoxListTest, AKeyPressHandlerCodeIsTypedOnlyWhenItIsOneCharacter) {
  struct Case {
    short code;
    const wchar_t* typed;
  } const cases[] = {{'a', L"a"},
                     {static_cast<short>(0xD6D0), L"中"},  // lead and trail byte
                     {-5, L""},                            // 0xFFFB: no lead byte
                     {static_cast<short>(0x8120), L""},    // a lead byte before a blank
                     {-1, L""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Open(kDropDownCombo, 0);
    const short code = c.code;
    container.Events().handler = [code](DISPID id, DISPPARAMS& params) {
      if (id == kKeyPressEvent) *V_I2REF(&params.rgvarg[0]) = code;
    };
    Send(WM_CHAR, 'x', 0);
    container.Events().handler = nullptr;
    EXPECT_EQ(GetText(kText), c.typed);
    container.Unsite();
  }
}

TEST_F(ComboBoxListTest, RemovingAnItemLeavesNoCurrentItemAndTheOpenListHighlightsNone) {
  Open(kDropDownList, 3, 1);
  ASSERT_EQ(S_OK, CallMethod(kRemoveItem, 2).hr);
  EXPECT_EQ(-1, GetLong(kListIndex));
  HWND list = PressButton();
  ASSERT_TRUE(list);
  UpdateWindow(list);
  RECT bounds{};
  GetWindowRect(list, &bounds);
  const WindowCapture shown(list, bounds.right - bounds.left, bounds.bottom - bounds.top);
  EXPECT_EQ(0, shown.CountOf(kHighlight, RECT{0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top}));
  Key(VK_RETURN);
  EXPECT_EQ(-1, GetLong(kListIndex));
  EXPECT_EQ(0u, Count(kSelectedIndexChangedEvent));
}

TEST_F(ComboBoxListTest, PageKeysInTheOpenListMoveByShowItemCountLessOneAndTheRowsFollow) {
  Open(kDropDownList, 30, 0);
  HWND list = PressButton();
  ASSERT_TRUE(list);
  Key(VK_NEXT);
  EXPECT_EQ(9, GetLong(kListIndex));
  Key(VK_NEXT);
  EXPECT_EQ(18, GetLong(kListIndex));
  Key(VK_PRIOR);
  EXPECT_EQ(9, GetLong(kListIndex));
  EXPECT_EQ(Arguments(kSelectedIndexChangedEvent), (Indexes{9, 18, 9}));
  EXPECT_EQ(OpenList(), list);
  Hover(list, 0);  // item 18 was brought into view as the last row: item 9 on top
  EXPECT_EQ(9, GetLong(kListIndex));
  Key(VK_PRIOR);
  Key(VK_PRIOR);
  EXPECT_EQ(0, GetLong(kListIndex));
}

TEST_F(ComboBoxListTest, ARowPressDraggedAboveTheListScrollsItUpToTheFirstItem) {
  Open(kDropDownList, 30, 29);
  HWND list = PressButton();  // the rows open at the end: items 20 to 29
  ASSERT_TRUE(list);
  ToList(list, WM_MOUSEMOVE, 0, kRowX, RowY(5));
  ToList(list, WM_LBUTTONDOWN, MK_LBUTTON, kRowX, RowY(5));
  EXPECT_EQ(25, GetLong(kListIndex));
  ToList(list, WM_MOUSEMOVE, MK_LBUTTON, kRowX, 1);
  // Each tick scrolls a row up and makes the new first row current, up to the top.
  PumpUntil([this] { return GetLong(kListIndex) == 0; }, "the first item current");
  EXPECT_EQ(0u, Count(kSelectedIndexChangedEvent));
  ToList(list, WM_LBUTTONUP, 0, kRowX, RowY(0));
  EXPECT_FALSE(OpenList());
  EXPECT_EQ(Arguments(kSelectedIndexChangedEvent), (Indexes{0}));
}

// With AutoRefresh off a colour put waits for the next refresh to show.
TEST_F(ComboBoxListTest, AColourShowsAtOnceOnlyWithAutoRefresh) {
  constexpr COLORREF kRed = RGB(255, 0, 0);
  for (const bool autoRefresh : {true, false}) {
    SCOPED_TRACE(autoRefresh);
    control = library.Create(CLSID_vmComboBox);
    TestContainer::Options shown;
    shown.show = true;
    shown.position = RECT{10, 10, 160, 31};
    ASSERT_EQ(S_OK, container.Site(control.get(), shown));
    ASSERT_EQ(S_OK, PutLong(kStyle, kDropDownList).hr);
    ASSERT_EQ(S_OK, PutBool(kAutoRefresh, autoRefresh).hr);
    UpdateWindow(Window());  // what the set-up asked for is painted
    ASSERT_EQ(S_OK, PutLong(kBackColor, 0x0000FF).hr);
    UpdateWindow(Window());
    EXPECT_EQ(autoRefresh, WindowCapture(Window(), 40, 21).At(20, 10) == kRed);
    ASSERT_EQ(S_OK, Invoke(Control(), kRefresh, DISPATCH_METHOD, nullptr, 0, nullptr).hr);
    UpdateWindow(Window());
    EXPECT_EQ(kRed, WindowCapture(Window(), 40, 21).At(20, 10));
    container.Unsite();
  }
}

}  // namespace
}  // namespace albrix::test

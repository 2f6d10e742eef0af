// The editor's caret and selection keys, row by row: the state before, the key, the state
// after and the redraw bits the owner is answered.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "Edit.h"
#include "EditOwner.h"

namespace albrix {
namespace {

// These are KeyDown's shift bits. The last case combines them as 3.
constexpr short kShift = 1;
constexpr short kCtrl = 2;

struct State {
  long caret, start, end;
  // In `before`, first stays at its default of 0 because it is not set there.
  long first = 0;  // checked after the key only
};

struct KeyCase {
  const char* name;
  std::wstring text;
  long capacity;   // bytes the text rectangle holds
  bool scrolled;   // End pressed first, so the view starts further in
  State before;    // caret, selection start and end (first visible: as it comes)
  short key;
  short shift;
  State after;
  long redraw;
};

// This makes a failing case print its name.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class EditKeyTest : public testing::TestWithParam<KeyCase> {
 protected:
  test::EditOwner owner_;
  Edit edit_;
};

TEST_P(EditKeyTest, MovesCaretSelectionAndViewAsTheKeyAsks) {
  const KeyCase& c = GetParam();
  // Size comes before SetValue so the capacity is known when text arrives. End scrolls the view
  // for scrolled cases. Place then moves the caret relatively and sets the selection, which leaves
  // the first visible position as End or SetValue left it.
  owner_.Size(edit_, c.capacity);
  edit_.SetValue(c.text);
  if (c.scrolled) edit_.KeyDown(VK_END, 0);
  test::Place(edit_, owner_.window(), c.before.caret, c.before.start, c.before.end - c.before.start);

  // The redraw bits are 1 (kCaretMoved) and 2 (kTextChanged). Several pure caret moves answer 3,
  // which the case names call a full redraw.
  EXPECT_EQ(edit_.KeyDown(c.key, c.shift), c.redraw);
  // None of these keys edits the text.
  EXPECT_EQ(edit_.Value(), c.text);
  EXPECT_EQ(edit_.Caret(), c.after.caret);
  EXPECT_EQ(edit_.SelStart(), c.after.start);
  EXPECT_EQ(edit_.SelStart() + edit_.SelLength(), c.after.end);
  EXPECT_EQ(edit_.FirstVisible(), c.after.first);
}

const std::wstring kAbc = L"abcdef";
// With 30 single-byte characters, this text overflows the 20-byte capacity the scrolling cases
// use.
const std::wstring kThirty = L"abcdefghijklmnopqrstuvwxyz0123";

// FirstVisible is 1-based once text shows. End on kThirty with capacity 20 gives first 12, so
// characters 12 to 30 (19 of them) precede the caret. Right from 20 to 21 gives first 3, which
// again leaves 19 characters. Left from 12 after End reaches 11 and scrolls the first visible to
// 11. "中中中" with capacity 4 counts 2 bytes per character, so End gives first 3. Ctrl+A scrolls as
// End does.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditKeyTest,
    testing::Values(
        KeyCase{"LeftOntoTheStartAsksForAFullRedraw", kAbc, 40, false, {1, 1, 1}, VK_LEFT, 0, {0, 0, 0, 1}, 3},
        KeyCase{"LeftMovesTheCaret", kAbc, 40, false, {3, 3, 3}, VK_LEFT, 0, {2, 2, 2, 1}, 1},
        KeyCase{"UpActsAsLeft", kAbc, 40, false, {3, 3, 3}, VK_UP, 0, {2, 2, 2, 1}, 1},
        KeyCase{"LeftCollapsesASelection", kAbc, 40, false, {4, 1, 4}, VK_LEFT, 0, {3, 3, 3, 1}, 1},
        KeyCase{"LeftAtTheStartCollapsesASelection", kAbc, 40, false, {0, 0, 2}, VK_LEFT, 0, {0, 0, 0, 1}, 3},
        KeyCase{"LeftAtTheStartWithoutSelectionDoesNothing", kAbc, 40, false, {0, 0, 0}, VK_LEFT, 0, {0, 0, 0, 1}, 0},
        KeyCase{"ShiftLeftStartsASelection", kAbc, 40, false, {3, 3, 3}, VK_LEFT, kShift, {2, 2, 3, 1}, 1},
        KeyCase{"ShiftLeftShrinksFromTheEnd", kAbc, 40, false, {3, 1, 3}, VK_LEFT, kShift, {2, 1, 2, 1}, 1},
        KeyCase{"ShiftLeftGrowsFromTheStart", kAbc, 40, false, {1, 1, 3}, VK_LEFT, kShift, {0, 0, 3, 1}, 3},
        KeyCase{"ShiftLeftOntoTheStartEmptiesIt", kAbc, 40, false, {2, 1, 2}, VK_LEFT, kShift, {1, 1, 1, 1}, 1},
        KeyCase{"LeftPastTheViewScrollsBack", kThirty, 20, true, {12, 12, 12}, VK_LEFT, 0, {11, 11, 11, 11}, 3},
        KeyCase{"RightMovesTheCaret", kAbc, 40, false, {1, 1, 1}, VK_RIGHT, 0, {2, 2, 2, 1}, 1},
        KeyCase{"DownActsAsRight", kAbc, 40, false, {1, 1, 1}, VK_DOWN, 0, {2, 2, 2, 1}, 1},
        KeyCase{"RightAtTheEndCollapsesASelection", kAbc, 40, false, {6, 1, 6}, VK_RIGHT, 0, {6, 6, 6, 1}, 3},
        KeyCase{"RightAtTheEndWithoutSelectionDoesNothing", kAbc, 40, false, {6, 6, 6}, VK_RIGHT, 0, {6, 6, 6, 1}, 0},
        KeyCase{"ShiftRightStartsASelection", kAbc, 40, false, {1, 1, 1}, VK_RIGHT, kShift, {2, 1, 2, 1}, 1},
        KeyCase{"ShiftRightShrinksFromTheStart", kAbc, 40, false, {1, 1, 3}, VK_RIGHT, kShift, {2, 2, 3, 1}, 1},
        KeyCase{"ShiftRightGrowsTheEnd", kAbc, 40, false, {3, 1, 3}, VK_RIGHT, kShift, {4, 1, 4, 1}, 1},
        KeyCase{"RightPastTheViewScrolls", kThirty, 20, false, {20, 20, 20}, VK_RIGHT, 0, {21, 21, 21, 3}, 1},
        KeyCase{"HomeGoesToTheStart", kAbc, 40, false, {4, 2, 4}, VK_HOME, 0, {0, 0, 0, 1}, 3},
        KeyCase{"HomeShowsTheStart", kThirty, 20, true, {30, 30, 30}, VK_HOME, 0, {0, 0, 0, 1}, 3},
        KeyCase{"ShiftHomeFromTheSelectionEndSelectsUpToItsStart", kAbc, 40, false, {5, 2, 5}, VK_HOME, kShift,
                {0, 0, 2, 1}, 3},
        KeyCase{"ShiftHomeFromTheSelectionStartSelectsUpToItsEnd", kAbc, 40, false, {2, 2, 5}, VK_HOME, kShift,
                {0, 0, 5, 1}, 3},
        KeyCase{"ShiftHomeWithoutSelectionSelectsUpToTheCaret", kAbc, 40, false, {3, 3, 3}, VK_HOME, kShift,
                {0, 0, 3, 1}, 3},
        KeyCase{"EndGoesToTheEnd", kAbc, 40, false, {1, 1, 3}, VK_END, 0, {6, 6, 6, 1}, 3},
        KeyCase{"EndScrollsSoNineteenCharactersOfTwentyBytesShowBeforeTheCaret", kThirty, 20, false, {0, 0, 0},
                VK_END, 0, {30, 30, 30, 12}, 3},
        KeyCase{"EndCountsDoubleByteCharactersTwice", L"中中中", 4, false, {0, 0, 0}, VK_END, 0, {3, 3, 3, 3}, 3},
        KeyCase{"ShiftEndFromTheSelectionStartSelectsFromItsEnd", kAbc, 40, false, {2, 2, 5}, VK_END, kShift,
                {6, 5, 6, 1}, 3},
        KeyCase{"ShiftEndFromTheSelectionEndKeepsItsStart", kAbc, 40, false, {5, 2, 5}, VK_END, kShift, {6, 2, 6, 1}, 3},
        KeyCase{"ShiftEndWithoutSelectionSelectsFromTheCaret", kAbc, 40, false, {2, 2, 2}, VK_END, kShift,
                {6, 2, 6, 1}, 3},
        KeyCase{"CtrlASelectsEverything", kThirty, 20, false, {3, 3, 3}, 'A', kCtrl, {30, 0, 30, 12}, 3},
        KeyCase{"AWithoutCtrlIsNoKeyOfTheEditor", kAbc, 40, false, {3, 3, 3}, 'A', 0, {3, 3, 3, 1}, 0},
        KeyCase{"CtrlXWithoutSelectionDoesNothing", kAbc, 40, false, {3, 3, 3}, 'X', kCtrl, {3, 3, 3, 1}, 0},
        KeyCase{"AnyOtherKeyDoesNothing", kAbc, 40, false, {3, 1, 3}, VK_F1, kShift | kCtrl, {3, 1, 3, 1}, 0}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(EditInsertKeyTest, TogglesOverwriteAndAsksNoRedraw) {
  Edit edit;
  EXPECT_FALSE(edit.Overwrite());
  // Insert only flips overwrite mode and asks for no redraw.
  EXPECT_EQ(edit.KeyDown(VK_INSERT, 0), 0);
  EXPECT_TRUE(edit.Overwrite());
  EXPECT_EQ(edit.KeyDown(VK_INSERT, 0), 0);
  EXPECT_FALSE(edit.Overwrite());
}

TEST(EditHomeKeyTest, ShowsTheFirstCharacterEvenOfAnEmptyText) {
  Edit edit;
  EXPECT_EQ(edit.FirstVisible(), 0);
  // A new editor reports 0, but Home makes the first visible 1 even with no text.
  edit.KeyDown(VK_HOME, 0);
  EXPECT_EQ(edit.FirstVisible(), 1);
}

}  // namespace
}  // namespace albrix

// Typing, deleting and the text properties of the editor, with the Change events it raises.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Edit.h"
#include "EditOwner.h"

namespace albrix {
namespace {

// Fixture for the typing tests: one editor inside a test owner, with the DelText flag of every
// Change it raises kept in order.
class EditTypingTest : public testing::Test {
 protected:
  void SetUp() override {
    owner_.Size(edit_, 40);
    // Only records the flag and never alters it, so each test can compare both the number of
    // Change events and which of them were deletions.
    edit_.OnChange([this](bool& delText) { changes_.push_back(delText); });
  }
  // Sends each character through UpdateInputText one at a time, the path a keystroke takes, so
  // each one may scroll, overwrite or raise its own Change.
  void Type(const std::wstring& text) {
    for (wchar_t c : text) edit_.UpdateInputText(static_cast<short>(c));
  }

  test::EditOwner owner_;
  Edit edit_;
  std::vector<bool> changes_;  // DelText of each Change
};

TEST_F(EditTypingTest, TypingIntoAnEmptyEditorShowsTheTextAndRaisesChangeWithoutDelText) {
  EXPECT_EQ(edit_.FirstVisible(), 0);
  EXPECT_TRUE(edit_.UpdateInputText('a'));
  EXPECT_EQ(edit_.Value(), L"a");
  EXPECT_EQ(edit_.Caret(), 1);
  EXPECT_EQ(edit_.FirstVisible(), 1);
  EXPECT_EQ(changes_, std::vector<bool>{false});
}

TEST_F(EditTypingTest, BackspaceThatEmptiesTheTextResetsEverythingAndRaisesChangeWithDelText) {
  Type(L"a");
  // Forgets the Change raised by the typing, so only the deletion's event is compared below.
  changes_.clear();
  EXPECT_TRUE(edit_.DeleteText(VK_BACK));
  EXPECT_EQ(edit_.Value(), L"");
  EXPECT_EQ(edit_.Caret(), 0);
  EXPECT_EQ(edit_.SelStart(), 0);
  EXPECT_EQ(edit_.SelLength(), 0);
  EXPECT_EQ(edit_.FirstVisible(), 0);
  EXPECT_EQ(changes_, std::vector<bool>{true});
}

// One deletion: caret and selection (start, length) placed on "abcd" before key is sent; deleted
// is what DeleteText must return and whether exactly one Change with DelText true follows.
struct DeleteCase {
  const char* name;
  long caret, start, length;
  short key;
  bool deleted;
  const wchar_t* after;
  long caretAfter;
};

class EditDeleteTest : public EditTypingTest, public testing::WithParamInterface<DeleteCase> {};

TEST_P(EditDeleteTest, DeletesTheSelectionOrOneCharacterBesideTheCaret) {
  const DeleteCase& c = GetParam();
  test::Prepare(edit_, owner_.window(), L"abcd", c.caret, c.start, c.length);
  EXPECT_EQ(edit_.DeleteText(c.key), c.deleted);
  EXPECT_EQ(edit_.Value(), c.after);
  EXPECT_EQ(edit_.Caret(), c.caretAfter);
  EXPECT_EQ(edit_.SelLength(), 0);
  // A refused key must leave the event list empty rather than raise a Change with DelText false.
  EXPECT_EQ(changes_, c.deleted ? std::vector<bool>{true} : std::vector<bool>{});
}

// With a selection the key no longer matters: caret 3 and selection 1 + 2 remove "bc" for both
// keys, leaving "ad" with the caret at the selection's start, 1. The last argument names each
// instance after its name field.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditDeleteTest,
    testing::Values(DeleteCase{"BackspaceTakesTheCharacterBeforeTheCaret", 2, 2, 0, VK_BACK, true, L"acd", 1},
                    DeleteCase{"DeleteTakesTheCharacterAfterTheCaret", 2, 2, 0, VK_DELETE, true, L"abd", 2},
                    DeleteCase{"BackspaceTakesTheSelection", 3, 1, 2, VK_BACK, true, L"ad", 1},
                    DeleteCase{"DeleteTakesTheSelection", 3, 1, 2, VK_DELETE, true, L"ad", 1},
                    DeleteCase{"BackspaceAtTheStartDoesNothing", 0, 0, 0, VK_BACK, false, L"abcd", 0},
                    DeleteCase{"DeleteAtTheEndDoesNothing", 4, 4, 0, VK_DELETE, false, L"abcd", 4},
                    DeleteCase{"OtherKeysDeleteNothing", 2, 2, 0, 'A', false, L"abcd", 2}),
    [](const testing::TestParamInfo<DeleteCase>& info) { return std::string(info.param.name); });

// Thirty characters in a field of 20: Backspace from caret 13 brings the caret to 12, the left
// edge, and the view scrolls back by a quarter of the width, 20 / 4 = 5, to 7.
TEST_F(EditTypingTest, BackspaceAtTheLeftEdgeBringsAQuarterOfTheFieldBack) {
  owner_.Size(edit_, 20);
  edit_.SetValue(L"abcdefghijklmnopqrstuvwxyz0123");
  edit_.KeyDown(VK_END, 0);
  ASSERT_EQ(edit_.FirstVisible(), 12);
  test::Place(edit_, owner_.window(), 13, 13, 0);
  EXPECT_TRUE(edit_.DeleteText(VK_BACK));
  EXPECT_EQ(edit_.Caret(), 12);
  EXPECT_EQ(edit_.FirstVisible(), 12 - 20 / 4);
}

// The selection "bc" and the "d" after it are all replaced by one "x": "abcdef" becomes "axef" and
// the caret lands after the "x", at 2.
TEST_F(EditTypingTest, OverwriteReplacesTheSelectionAndTheCharacterAfterIt) {
  test::Prepare(edit_, owner_.window(), L"abcdef", 3, 1, 2);
  edit_.KeyDown(VK_INSERT, 0);
  EXPECT_TRUE(edit_.UpdateInputText('x'));
  EXPECT_EQ(edit_.Value(), L"axef");
  EXPECT_EQ(edit_.Caret(), 2);
}

TEST_F(EditTypingTest, OverwriteTypesOverTheCharacterAfterTheCaret) {
  test::Prepare(edit_, owner_.window(), L"abc", 1, 1, 0);
  edit_.KeyDown(VK_INSERT, 0);
  Type(L"xy");
  EXPECT_EQ(edit_.Value(), L"axy");
  // With the caret at the end there is nothing left to overwrite, so "z" is appended.
  Type(L"z");
  EXPECT_EQ(edit_.Value(), L"axyz");
}

// Overwriting "a" with "a" leaves the text as it was, so no Change is raised, yet the caret still
// moves to 1 and the next character overwrites "b".
TEST_F(EditTypingTest, OverwritingACharacterWithItselfStillAdvancesTheCaret) {
  test::Prepare(edit_, owner_.window(), L"abc", 0, 0, 0);
  edit_.KeyDown(VK_INSERT, 0);
  EXPECT_TRUE(edit_.UpdateInputText('a'));
  EXPECT_EQ(edit_.Value(), L"abc");
  EXPECT_EQ(edit_.Caret(), 1);
  EXPECT_EQ(edit_.SelLength(), 0);
  EXPECT_TRUE(changes_.empty());
  Type(L"x");
  EXPECT_EQ(edit_.Value(), L"axc");
}

// Replacing the selected "b" by "b" changes nothing, so no Change fires; the caret moves behind it
// to 2 and, in insert mode, the next "c" goes in there.
TEST_F(EditTypingTest, TypingTheSelectedCharacterMovesTheCaretBehindIt) {
  test::Prepare(edit_, owner_.window(), L"abc", 2, 1, 1);
  EXPECT_TRUE(edit_.UpdateInputText('b'));
  EXPECT_EQ(edit_.Caret(), 2);
  EXPECT_EQ(edit_.SelLength(), 0);
  EXPECT_TRUE(changes_.empty());
  Type(L"c");
  EXPECT_EQ(edit_.Value(), L"abcc");
}

TEST_F(EditTypingTest, ADoubleByteCodeTypesOneCharacterOfTwoBytes) {
  owner_.Size(edit_, 3);
  // Both bytes of one double-byte code arrive as a single short and become one character; the
  // field width counts bytes, so it takes two of the three.
  EXPECT_TRUE(edit_.UpdateInputText(static_cast<short>(0xD6D0)));
  EXPECT_EQ(edit_.Value(), L"中");
  EXPECT_EQ(edit_.Caret(), 1);
  Type(L"a");
  EXPECT_EQ(edit_.FirstVisible(), 1);  // 3 bytes fit
  Type(L"b");
  EXPECT_EQ(edit_.FirstVisible(), 2);  // 4 do not: the wide character scrolls out
}

TEST_F(EditTypingTest, TextStopsAtItsMaximumLength) {
  const std::wstring full(Edit::kMaxLength, L'a');
  edit_.SetValue(full + L"bc");
  EXPECT_EQ(edit_.Value(), full);
  // At the end nothing more goes in.
  EXPECT_FALSE(edit_.UpdateInputText('x'));
  EXPECT_EQ(edit_.Value(), full);
  EXPECT_EQ(edit_.Caret(), Edit::kMaxLength);
  // Elsewhere the last character is pushed out.
  test::Place(edit_, owner_.window(), 0, 0, 0);
  EXPECT_TRUE(edit_.UpdateInputText('x'));
  EXPECT_EQ(edit_.Value().size(), static_cast<size_t>(Edit::kMaxLength));
  EXPECT_EQ(edit_.Value().front(), L'x');
  EXPECT_EQ(edit_.Caret(), 1);
}

// kMaxLength - 2 characters plus "xyz" would make kMaxLength + 1; the insert is cut to fit, and
// caret and selection start stop at kMaxLength, not one past it.
TEST_F(EditTypingTest, SelTextCutByTheMaximumLengthLeavesTheCaretWithinTheText) {
  edit_.SetValue(std::wstring(Edit::kMaxLength - 2, L'a'));
  edit_.SetSelText(L"xyz");
  EXPECT_EQ(edit_.Value().size(), static_cast<size_t>(Edit::kMaxLength));
  EXPECT_EQ(edit_.Caret(), Edit::kMaxLength);
  EXPECT_EQ(edit_.SelStart(), Edit::kMaxLength);
}

// "XY" takes the place of "bcd" and the caret goes after the inserted text, 1 + 2 = 3; exactly one
// Change, without DelText.
TEST_F(EditTypingTest, SelTextReplacesTheSelectionAndRaisesChange) {
  test::Prepare(edit_, owner_.window(), L"abcdef", 4, 1, 3);
  EXPECT_EQ(edit_.SelText(), L"bcd");
  edit_.SetSelText(L"XY");
  EXPECT_EQ(edit_.Value(), L"aXYef");
  EXPECT_EQ(edit_.Caret(), 3);
  EXPECT_EQ(changes_, std::vector<bool>{false});
}

TEST_F(EditTypingTest, ValueSetsTheTextWithoutChangeAndPutsTheCaretAtItsEnd) {
  edit_.SetValue(L"hello");
  EXPECT_EQ(edit_.Caret(), 5);
  EXPECT_EQ(edit_.SelStart(), 5);
  EXPECT_EQ(edit_.FirstVisible(), 1);
  edit_.SetValue(L"");
  EXPECT_EQ(edit_.Caret(), 0);
  EXPECT_EQ(edit_.FirstVisible(), 0);
  EXPECT_TRUE(changes_.empty());
}

// An assignment of SelStart, then SelLength unless length is -100, applied to a fixed selection;
// the expected start and end are checked after both.
struct RangeCase {
  const char* name;
  long start, length;         // assigned in this order
  long startAfter, endAfter;  // from "abcdef" with the selection 2 ... 4
};

class EditRangeTest : public EditTypingTest, public testing::WithParamInterface<RangeCase> {};

TEST_P(EditRangeTest, SelStartAndSelLengthStayWithinTheText) {
  const RangeCase& c = GetParam();
  test::Prepare(edit_, owner_.window(), L"abcdef", 4, 2, 2);
  edit_.SetSelStart(c.start);
  if (c.length != -100) edit_.SetSelLength(c.length);
  EXPECT_EQ(edit_.SelStart(), c.startAfter);
  EXPECT_EQ(edit_.SelStart() + edit_.SelLength(), c.endAfter);
  // What the selection says is what typing replaces: the text is never read outside itself.
  const std::wstring selected = edit_.SelText();
  edit_.SetSelText(L"#");
  // The expected text is built with std::wstring::replace over the expected range, so a range of 6
  // to 6 expects "abcdef#", an append.
  EXPECT_EQ(edit_.Value(), std::wstring(L"abcdef").replace(c.startAfter, c.endAfter - c.startAfter, L"#"));
  EXPECT_EQ(selected, std::wstring(L"abcdef").substr(c.startAfter, c.endAfter - c.startAfter));
}

// Selection 2 to 4 to begin with: a start of 3 keeps the end at 4, so the length shrinks to 1; a
// start of 5 drags the end along to 5; a length of 0x7FFFFFFF from 2 must stop at 6.
INSTANTIATE_TEST_SUITE_P(
    Assignments, EditRangeTest,
    testing::Values(RangeCase{"StartWithinTheSelectionKeepsTheEnd", 3, -100, 3, 4},
                    RangeCase{"StartPastTheEndTakesTheEndAlong", 5, -100, 5, 5},
                    RangeCase{"StartBeyondTheTextStopsAtItsEnd", 50, -100, 6, 6},
                    RangeCase{"NegativeStartStopsAtZero", -3, -100, 0, 4},
                    RangeCase{"LengthBeyondTheTextStopsAtItsEnd", 1, 99, 1, 6},
                    RangeCase{"NegativeLengthLeavesNoSelection", 3, -2, 3, 3},
                    RangeCase{"HugeLengthStopsAtTheEnd", 2, 0x7FFFFFFF, 2, 6}),
    [](const testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

// Caret 2 with no selection; SelectAll spans 0 to 6 and moves the caret to the end.
TEST_F(EditTypingTest, SelectAllSelectsTheWholeTextWithTheCaretAtItsEnd) {
  test::Prepare(edit_, owner_.window(), L"abcdef", 2, 2, 0);
  edit_.SelectAll();
  EXPECT_EQ(edit_.SelStart(), 0);
  EXPECT_EQ(edit_.SelLength(), 6);
  EXPECT_EQ(edit_.Caret(), 6);
}

}  // namespace
}  // namespace albrix

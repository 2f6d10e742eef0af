// Clicking and dragging in the editor: positions come from the owner font's own extents.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "Edit.h"
#include "EditOwner.h"

namespace albrix {
namespace {

class EditMouseTest : public testing::Test {
 protected:
  // x just inside the right edge of the first `n` bytes of `text` as drawn from the margin.
  long InsideEndOf(const std::string& text, size_t n) const { return 3 + owner_.Extent(text.substr(0, n)) - 1; }

  test::EditOwner owner_;
  Edit edit_;
};

TEST_F(EditMouseTest, AClickPutsTheCaretBeforeTheCharacterUnderIt) {
  owner_.Size(edit_, 40);
  test::Prepare(edit_, owner_.window(), L"abcdef", 6, 1, 3);
  // Clicking inside "c" puts the caret before it at 2 and collapses the 1..4 selection. A click 5
  // pixels past the text's end then gives the length, 6.
  edit_.MouseLBClick(owner_.window(), InsideEndOf("abcdef", 3));  // within "c"
  EXPECT_EQ(edit_.Caret(), 2);
  EXPECT_EQ(edit_.SelLength(), 0);
  edit_.MouseLBClick(owner_.window(), 3 + owner_.Extent("abcdef") + 5);
  EXPECT_EQ(edit_.Caret(), 6);
}

TEST_F(EditMouseTest, AClickMeasuresDoubleByteCharactersWhole) {
  owner_.Size(edit_, 40);
  edit_.SetValue(L"中文ab");
  // The first four bytes cover the two double-byte characters, so x inside the fourth byte lands
  // on the second character and the caret goes to 1.
  edit_.MouseLBClick(owner_.window(), InsideEndOf("\xD6\xD0\xCE\xC4", 4));  // within "文"
  EXPECT_EQ(edit_.Caret(), 1);
}

TEST_F(EditMouseTest, AClickOnAnEmptyEditorDoesNothing) {
  owner_.Size(edit_, 40);
  // With no text the click answers 0 and the caret stays at 0.
  EXPECT_EQ(edit_.MouseLBClick(owner_.window(), 30), 0);
  EXPECT_EQ(edit_.Caret(), 0);
}

TEST_F(EditMouseTest, DraggingSelectsFromTheClickInEitherDirection) {
  owner_.Size(edit_, 40);
  edit_.SetValue(L"abcdef");
  // The click sets the anchor at 3. Dragging into the sixth character selects 3..5. Dragging back
  // into "a" selects 0..3, still from that anchor, with the caret at 0.
  edit_.MouseLBClick(owner_.window(), InsideEndOf("abcdef", 4));  // caret 3
  edit_.MouseSelectText(owner_.window(), InsideEndOf("abcdef", 6));
  EXPECT_EQ(edit_.SelStart(), 3);
  EXPECT_EQ(edit_.SelLength(), 2);
  EXPECT_EQ(edit_.Caret(), 5);
  edit_.MouseSelectText(owner_.window(), InsideEndOf("abcdef", 1));
  EXPECT_EQ(edit_.SelStart(), 0);
  EXPECT_EQ(edit_.SelLength(), 3);
  EXPECT_EQ(edit_.Caret(), 0);
}

TEST_F(EditMouseTest, DraggingRightBeyondAShortTextSelectsToItsEndWithoutScrolling) {
  owner_.Size(edit_, 40);
  edit_.SetValue(L"abcdef");
  HDC dc = GetDC(owner_.window());
  // Painting first sets the visible count. The six characters fit the 40 bytes, so dragging past
  // the right edge selects to the end without moving the first visible from 1.
  edit_.PaintText(dc, 0xFFFFFF, 0, -1, -1);
  ReleaseDC(owner_.window(), dc);
  edit_.MouseLBClick(owner_.window(), InsideEndOf("abcdef", 2));  // caret 1
  edit_.MouseSelectText(owner_.window(), 3 + 40 * owner_.AverageWidth() + 10);
  EXPECT_EQ(edit_.SelStart(), 1);
  EXPECT_EQ(edit_.SelLength(), 5);
  EXPECT_EQ(edit_.FirstVisible(), 1);
}

TEST_F(EditMouseTest, DraggingPastTheEdgesScrollsOneCharacterAtATime) {
  owner_.Size(edit_, 10);
  edit_.SetValue(L"abcdefghijklmnopqrst");
  HDC dc = GetDC(owner_.window());
  edit_.PaintText(dc, 0xFFFFFF, 0, -1, -1);
  ASSERT_EQ(edit_.VisibleCount(), 10);
  edit_.MouseLBClick(owner_.window(), InsideEndOf("abc", 3));  // caret 2
  // One pixel past the rectangle's right edge, the first visible scrolls from 1 to 2 and the caret
  // steps from 2 to 3, selecting 2..3 from the anchor 2.
  const long right = 3 + 10 * owner_.AverageWidth() + 1;
  edit_.MouseSelectText(owner_.window(), right);
  EXPECT_EQ(edit_.FirstVisible(), 2);
  EXPECT_EQ(edit_.Caret(), 3);
  EXPECT_EQ(edit_.SelStart(), 2);
  EXPECT_EQ(edit_.SelLength(), 1);
  // An x of 0 lies left of the margin at 3, so the view scrolls back to 1 and the caret goes to 1,
  // which selects 1..2.
  edit_.MouseSelectText(owner_.window(), 0);  // left of the text rectangle
  EXPECT_EQ(edit_.FirstVisible(), 1);
  EXPECT_EQ(edit_.Caret(), 1);
  EXPECT_EQ(edit_.SelStart(), 1);
  EXPECT_EQ(edit_.SelLength(), 1);
  // The first visible is already 1, so the caret jumps to 0 and the selection becomes 0..2.
  edit_.MouseSelectText(owner_.window(), 0);  // nothing further to show: to the start
  EXPECT_EQ(edit_.Caret(), 0);
  EXPECT_EQ(edit_.SelStart(), 0);
  EXPECT_EQ(edit_.SelLength(), 2);
  ReleaseDC(owner_.window(), dc);
}

}  // namespace
}  // namespace albrix

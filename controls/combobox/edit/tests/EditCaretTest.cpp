// The system caret the editor places in its owner's window, and the drawing resources it
// gives back.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "Edit.h"
#include "EditOwner.h"
#include "GuiObjectCount.h"

namespace albrix {
namespace {

using Point = std::pair<long, long>;

Point CaretPosition() {
  POINT position{-1, -1};
  GetCaretPos(&position);
  return {position.x, position.y};
}

class EditCaretTest : public testing::Test {
 protected:
  // The editor places the system caret only while its window has the focus. SetUp therefore shows
  // the owner without activating it and gives it the focus, and it stops the test if the focus did
  // not arrive. The text rectangle holds 40 bytes.
  void SetUp() override {
    ShowWindow(owner_.window(), SW_SHOWNOACTIVATE);
    SetFocus(owner_.window());
    ASSERT_EQ(GetFocus(), owner_.window());
    owner_.Size(edit_, 40);
  }
  // The caret a test creates belongs to the thread, so it is destroyed here to keep it from
  // reaching the next test.
  void TearDown() override { DestroyCaret(); }
  // This is the top of a caret of the given height, centred in the owner's 24-pixel-high window.
  // For example, a height of 16 gives (24 - 16) / 2 = 4.
  long Middle(long height) const { return (test::EditOwner::kHeight - height) / 2; }

  test::EditOwner owner_;
  Edit edit_;
};

TEST_F(EditCaretTest, StandsAtTheMarginBeforeTheFirstCharacter) {
  edit_.SetValue(L"abc");
  // SetValue leaves the caret at 3, so -3 brings it to 0. The x of 3 is the left edge of the text
  // rectangle that EditOwner::Size sets.
  edit_.UpdateCaret(owner_.window(), -3);
  EXPECT_EQ(CaretPosition(), (Point{3, Middle(owner_.Metrics().tmHeight)}));
}

TEST_F(EditCaretTest, StandsBehindTheMeasuredTextBeforeIt) {
  edit_.SetValue(L"a中bc");
  // From the end at 4, -2 gives position 2. The caret's x is the margin plus the extent of the
  // ANSI bytes of the two characters before it.
  edit_.UpdateCaret(owner_.window(), -2);
  EXPECT_EQ(edit_.Caret(), 2);
  EXPECT_EQ(CaretPosition(), (Point{3 + owner_.Extent("a\xD6\xD0"), Middle(owner_.Metrics().tmHeight)}));
}

TEST_F(EditCaretTest, AMoveBeyondTheTextStopsAtItsEndWithoutPlacingTheCaret) {
  edit_.SetValue(L"abc");
  edit_.UpdateCaret(owner_.window(), -3);
  const Point before = CaretPosition();
  // The move is clamped to the length, 3, and the caret is not placed again, so the position read
  // before still holds.
  edit_.UpdateCaret(owner_.window(), 10);
  EXPECT_EQ(edit_.Caret(), 3);
  EXPECT_EQ(edit_.SelStart(), 3);
  EXPECT_EQ(CaretPosition(), before);
  edit_.UpdateCaret(owner_.window(), -10);
  EXPECT_EQ(edit_.Caret(), 0);
}

TEST_F(EditCaretTest, AnEditorWithoutTheFocusLeavesTheFocusedWindowsCaretAlone) {
  test::EditOwner focused;
  ShowWindow(focused.window(), SW_SHOWNOACTIVATE);
  SetFocus(focused.window());
  ASSERT_TRUE(CreateCaret(focused.window(), nullptr, 1, 10));
  SetCaretPos(50, 5);
  edit_.SetValue(L"abc");
  // The owner lacks the focus, so only the editor's own position moves from 3 to 2. The focused
  // window's caret stays at (50, 5).
  edit_.UpdateCaret(owner_.window(), -1);
  EXPECT_EQ(edit_.Caret(), 2);
  EXPECT_EQ(CaretPosition(), (Point{50, 5}));
}

TEST_F(EditCaretTest, PaintingAndPlacingTheCaretTenThousandTimesKeepsNoDrawingObjects) {
  edit_.SetValue(L"abc中文def");
  edit_.SelectAll();
  HDC dc = GetDC(owner_.window());
  SelectObject(dc, owner_.font());
  edit_.PaintText(dc, 0xFFFFFF, 0, 0xFF0000, 0xFFFFFF);
  edit_.UpdateCaret(owner_.window(), 0);
  // The count is taken after a first paint and caret placement, so anything those create once is
  // already in the baseline. The loop's alternating -1/+1 keeps the caret moving between two
  // positions.
  const auto before = test::GuiObjectCount::Now();
  for (int i = 0; i < 10000; ++i) {
    edit_.PaintText(dc, 0xFFFFFF, 0, 0xFF0000, 0xFFFFFF);
    edit_.UpdateCaret(owner_.window(), i % 2 ? 1 : -1);
  }
  EXPECT_EQ(test::GuiObjectCount::Now(), before);
  ReleaseDC(owner_.window(), dc);
}

}  // namespace
}  // namespace albrix

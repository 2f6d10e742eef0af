// What the editor draws, read back from a memory surface: the text rectangle in the back
// colour and the selected run's fill at the average width times the bytes before it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "Edit.h"
#include "EditOwner.h"
#include "support/DibCanvas.h"

namespace albrix {
namespace {

constexpr COLORREF kPaper = RGB(1, 2, 3);
constexpr COLORREF kBack = RGB(250, 250, 240);
constexpr COLORREF kText = RGB(0, 0, 0);
constexpr COLORREF kSelBack = RGB(40, 80, 200);
constexpr COLORREF kSelText = RGB(255, 255, 255);
constexpr int kTop = 3;

class EditPaintTest : public testing::Test {
 protected:
  EditPaintTest() : canvas_(test::EditOwner::kWidth, test::EditOwner::kHeight, kPaper) {
    SelectObject(canvas_.dc(), owner_.font());
    SetBkMode(canvas_.dc(), TRANSPARENT);
  }
  void Paint(long selBack = kSelBack, long selText = kSelText) {
    edit_.PaintText(canvas_.dc(), kBack, kText, selBack, selText);
  }
  // The columns of the rectangle's top row (above the text) in the selection colour.
  std::pair<int, int> SelectedColumns() const {
    int first = -1, last = -1;
    for (int x = 0; x < canvas_.Width(); ++x) {
      if (canvas_.Pixel(x, kTop) != kSelBack) continue;
      if (first < 0) first = x;
      last = x;
    }
    return {first, last};
  }

  test::EditOwner owner_;
  Edit edit_;
  Canvas canvas_;
};

struct RunCase {
  const char* name;
  const wchar_t* text;
  long capacity;
  bool scrolled;  // End pressed first
  long start, length;
  int bytesBefore, bytesSelected;  // of the visible text
};

class EditSelectionPaintTest : public EditPaintTest, public testing::WithParamInterface<RunCase> {};

TEST_P(EditSelectionPaintTest, FillsTheSelectedRunAtTheAverageWidthPerByte) {
  const RunCase& c = GetParam();
  edit_.SetSize(owner_.window(), 3, kTop, 3 + c.capacity * owner_.AverageWidth(), test::EditOwner::kHeight - 3);
  edit_.SetValue(c.text);
  if (c.scrolled) edit_.KeyDown(VK_END, 0);
  edit_.SetSelStart(c.start);
  edit_.SetSelLength(c.length);
  Paint();
  const int w = owner_.AverageWidth();
  const int left = 3 + w * c.bytesBefore;
  EXPECT_EQ(SelectedColumns(), std::make_pair(left, left + w * c.bytesSelected - 1));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, EditSelectionPaintTest,
    testing::Values(RunCase{"AfterADoubleByteCharacter", L"中ab", 20, false, 1, 1, 2, 1},
                    RunCase{"OverADoubleByteCharacter", L"abc中de", 20, false, 2, 2, 2, 3},
                    RunCase{"StartingBeforeTheView", L"abcdefghijklmnopqrst", 10, true, 4, 11, 0, 4},
                    RunCase{"EndingBeyondTheView", L"abcdefghijklmnop", 10, false, 8, 8, 8, 2}),
    [](const testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

TEST_F(EditPaintTest, NoSelectionColoursDrawNoSelection) {
  owner_.Size(edit_, 20);
  edit_.SetValue(L"abcdef");
  edit_.SelectAll();
  Paint(-1, -1);
  EXPECT_EQ(SelectedColumns(), std::make_pair(-1, -1));
  EXPECT_EQ(canvas_.Pixel(3, kTop), kBack);
  EXPECT_EQ(canvas_.Pixel(2, kTop), kPaper);  // only the text rectangle is filled
}

TEST_F(EditPaintTest, NothingIsDrawnWhileNoCharacterIsShown) {
  owner_.Size(edit_, 20);
  edit_.SetValue(L"abc");
  edit_.SelectAll();
  edit_.DeleteText(VK_DELETE);
  ASSERT_EQ(edit_.FirstVisible(), 0);
  Paint();
  for (int y = 0; y < canvas_.Height(); ++y)
    for (int x = 0; x < canvas_.Width(); ++x) ASSERT_EQ(canvas_.Pixel(x, y), kPaper) << x << ", " << y;
}

TEST_F(EditPaintTest, TheVisibleCountIsWhatFitsIntoTheCapacity) {
  owner_.Size(edit_, 5);
  edit_.SetValue(L"ab中cd");
  Paint();
  EXPECT_EQ(edit_.VisibleCount(), 4);  // a, b, 中 and c: 5 bytes
  edit_.SetValue(L"ab");
  Paint();
  EXPECT_EQ(edit_.VisibleCount(), 2);
}

}  // namespace
}  // namespace albrix

// Copy, cut and paste of the editor through the clipboard's text format.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClipboardText.h"
#include "Edit.h"
#include "EditOwner.h"

namespace albrix {
namespace {

// This is the Ctrl bit of KeyDown's shift argument.
constexpr short kCtrl = 2;

class EditClipboardTest : public testing::Test {
 protected:
  void SetUp() override {
    owner_.Size(edit_, 40);
    // Each Change appends its delText flag, so a test can check both how many changes happened and
    // whether a deletion caused them.
    edit_.OnChange([this](bool& delText) { changes_.push_back(delText); });
  }
  void Clip(const std::string& bytes) { ASSERT_TRUE(PutClipboardText(owner_.window(), bytes)); }
  std::string Clipped() { return ClipboardText(owner_.window()).value_or("<none>"); }

  test::EditOwner owner_;
  Edit edit_;
  std::vector<bool> changes_;
};

TEST_F(EditClipboardTest, CtrlCPutsTheSelectionOnTheClipboardAsAnsiText) {
  // Start 1 and length 3 select the three characters after "a". Ctrl+C answers 0 because neither
  // the caret nor the text moves, and the clipboard receives their ANSI bytes.
  test::Prepare(edit_, owner_.window(), L"ab中文cd", 4, 1, 3);
  EXPECT_EQ(edit_.KeyDown('C', kCtrl), 0);
  EXPECT_EQ(Clipped(), "b\xD6\xD0\xCE\xC4");
  EXPECT_EQ(edit_.Value(), L"ab中文cd");
}

TEST_F(EditClipboardTest, CtrlCWithoutSelectionLeavesTheClipboardAlone) {
  Clip("before");
  // A length of 0 leaves no selection, so Ctrl+C puts nothing on the clipboard and "before" stays
  // there.
  test::Prepare(edit_, owner_.window(), L"abc", 1, 1, 0);
  EXPECT_EQ(edit_.KeyDown('C', kCtrl), 0);
  EXPECT_EQ(Clipped(), "before");
}

TEST_F(EditClipboardTest, CtrlXMovesTheSelectionToTheClipboard) {
  test::Prepare(edit_, owner_.window(), L"abcdef", 4, 1, 3);
  // Ctrl+X answers 3 (caret moved | text changed). It removes "bcd" and leaves the caret where the
  // selection began. The single Change reports delText false.
  EXPECT_EQ(edit_.KeyDown('X', kCtrl), 3);
  EXPECT_EQ(Clipped(), "bcd");
  EXPECT_EQ(edit_.Value(), L"aef");
  EXPECT_EQ(edit_.Caret(), 1);
  EXPECT_EQ(changes_, std::vector<bool>{false});
}

struct PasteCase {
  const char* name;
  std::string clipboard;
  const wchar_t* after;  // pasted over "b" of "abc"
};

class EditPasteTest : public EditClipboardTest, public testing::WithParamInterface<PasteCase> {};

TEST_P(EditPasteTest, CtrlVReplacesTheSelectionWithOneLineOfText) {
  Clip(GetParam().clipboard);
  // Start 1 and length 1 select "b", so each case's clipboard text replaces it between "a" and
  // "c".
  test::Prepare(edit_, owner_.window(), L"abc", 2, 1, 1);
  EXPECT_EQ(edit_.KeyDown('V', kCtrl), 3);
  EXPECT_EQ(edit_.Value(), GetParam().after);
  EXPECT_EQ(changes_, std::vector<bool>{false});
}

// Only a CR LF pair turns into one blank. Lone CR and LF characters stay, so "x\r\ny\r\n" pasted
// over "b" gives "ax y c".
INSTANTIATE_TEST_SUITE_P(
    Texts, EditPasteTest,
    testing::Values(PasteCase{"LineBreaksBecomeBlanks", "x\r\ny\r\n", L"ax y c"},
                    PasteCase{"ALoneCarriageReturnStays", "x\ry", L"ax\ryc"},
                    PasteCase{"ALoneLineFeedStays", "x\ny", L"ax\nyc"},
                    PasteCase{"DoubleByteTextArrivesWhole", "\xD6\xD0", L"a中c"}),
    [](const testing::TestParamInfo<PasteCase>& info) { return std::string(info.param.name); });

TEST_F(EditClipboardTest, PastingAnAndBSeparatedByALineBreakGivesAOneLineText) {
  Clip("a\r\nb");
  // A fresh editor is empty with its caret at 0. The pasted "a b" is 3 characters long, and the
  // caret ends behind it.
  EXPECT_EQ(edit_.KeyDown('V', kCtrl), 3);
  EXPECT_EQ(edit_.Value(), L"a b");
  EXPECT_EQ(edit_.Caret(), 3);
}

TEST_F(EditClipboardTest, CtrlVWithoutTextOnTheClipboardDoesNothing) {
  // Emptying the clipboard leaves no text format, so Ctrl+V answers 0 and raises no Change.
  ASSERT_TRUE(OpenClipboard(owner_.window()));
  EmptyClipboard();
  CloseClipboard();
  test::Prepare(edit_, owner_.window(), L"abc", 1, 1, 0);
  EXPECT_EQ(edit_.KeyDown('V', kCtrl), 0);
  EXPECT_EQ(edit_.Value(), L"abc");
  EXPECT_TRUE(changes_.empty());
}

TEST_F(EditClipboardTest, PastedTextStopsAtTheMaximumLength) {
  // The 70000 bytes exceed kMaxLength. With "a" before the insertion point, the result holds
  // exactly 65535 characters, keeps "a" first and leaves the caret at the end.
  Clip(std::string(70000, 'p'));
  test::Prepare(edit_, owner_.window(), L"abc", 1, 1, 0);
  edit_.KeyDown('V', kCtrl);
  EXPECT_EQ(edit_.Value().size(), static_cast<size_t>(Edit::kMaxLength));
  EXPECT_EQ(edit_.Value().front(), L'a');
  EXPECT_EQ(edit_.Caret(), Edit::kMaxLength);
}

}  // namespace
}  // namespace albrix

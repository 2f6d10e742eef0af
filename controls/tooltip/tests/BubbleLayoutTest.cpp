// Splitting a tip's text and laying it out, measured on a memory context.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "AnsiText.h"
#include "BubbleLayout.h"
#include "BubbleTestFonts.h"
#include "support/DibCanvas.h"

namespace albrix::test {
namespace {

// One split: the inputs, then the expected caption and body.
struct SplitCase {
  const wchar_t* text;
  const wchar_t* newLine;
  const wchar_t* captionSymbol;
  const wchar_t* caption;
  const wchar_t* body;
};

class SplitTipTextTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitTipTextTest, GivesCaptionAndBody) {
  BubbleTexts texts;
  // The left-over caption and rectangles check that SplitTipText starts from cleared texts with
  // zeroed rectangles.
  texts.caption = L"left over";
  texts.captionRect = {1, 2, 3, 4};
  texts.bodyRect = {5, 6, 7, 8};
  SplitTipText(GetParam().text, GetParam().newLine, GetParam().captionSymbol, texts);
  EXPECT_EQ(GetParam().caption, texts.caption);
  EXPECT_EQ(GetParam().body, texts.body);
  EXPECT_TRUE(IsRectEmpty(&texts.captionRect) && texts.captionRect.left == 0);
  EXPECT_TRUE(IsRectEmpty(&texts.bodyRect) && texts.bodyRect.left == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SplitTipTextTest,
    testing::Values(SplitCase{L"A$B|C", L"|", L"$", L"A", L"B\r\nC"}, SplitCase{L"AB", L"|", L"$", L"", L"AB"},
                    SplitCase{L"A$", L"|", L"$", L"A", L""}, SplitCase{L"A|B$C", L"", L"$", L"A|B", L"C"},
                    SplitCase{L"A$B", L"|", L"", L"", L"A$B"}, SplitCase{L"A$B$C", L"|", L"$", L"A", L"B$C"},
                    SplitCase{L"A||B|C", L"||", L"$", L"", L"A\r\nB|C"},
                    SplitCase{L"我的邮册$打开您的Stamvo", L"|", L"$", L"我的邮册", L"打开您的Stamvo"},
                    SplitCase{L"a$b", L"|", L"A", L"", L"a$b"}));

class MeasureBubbleTest : public testing::Test {
 protected:
  // Icon and skin sizes are zeroed for the no-show values, as BubbleLook requires.
  BubbleLook Look(long iconPosition, long skinPlan, SIZE icon = {20, 20}, SIZE skin = {10, 5}) {
    BubbleLook look;
    look.font = fonts.normal.get();
    look.captionFont = fonts.bold.get();
    look.iconPosition = iconPosition;
    look.skinPlan = skinPlan;
    look.icon = iconPosition < kIconNoShow ? icon : SIZE{0, 0};
    look.skin = skinPlan != kSkinNoShow ? skin : SIZE{0, 0};
    return look;
  }
  SIZE Measure(const BubbleLook& look, const std::wstring& caption, const std::wstring& body) {
    texts.caption = caption;
    texts.body = body;
    return MeasureBubble(canvas.dc(), look, texts);
  }
  // Reference size of text in one font, measured from (0, 0) with DT_CALCRECT and word breaks, so
  // right and bottom are the width and height.
  SIZE Extent(HFONT font, const std::wstring& text, int width = 1000) {
    RECT r{0, 0, width, 0};
    std::string ansi = ToAnsi(text);
    HGDIOBJ old = SelectObject(canvas.dc(), font);
    DrawTextA(canvas.dc(), ansi.c_str(), int(ansi.size()), &r, DT_CALCRECT | DT_WORDBREAK);
    SelectObject(canvas.dc(), old);
    return {r.right, r.bottom};
  }

  BubbleTestFonts fonts;
  Canvas canvas{8, 8};
  BubbleTexts texts;
};

TEST_F(MeasureBubbleTest, AnEmptyTipIsTwiceTheMarginSquarePlusTheIconBesideTheCaption) {
  // 16 is twice the default margin of 8; the caption icon adds its 20 x 20 even with no text.
  EXPECT_EQ(16, Measure(Look(kIconNoShow, kSkinNoShow), L"", L"").cx);
  EXPECT_EQ(16, Measure(Look(kIconNoShow, kSkinNoShow), L"", L"").cy);
  SIZE withIcon = Measure(Look(kIconCaption, kSkinNoShow), L"", L"");
  EXPECT_EQ(16 + 20, withIcon.cx);
  EXPECT_EQ(16 + 20, withIcon.cy);
}

TEST_F(MeasureBubbleTest, ABodyGoesBelowACaptionRowAsHighAsTheIcon) {
  BubbleLook look = Look(kIconCaption, kSkinNoShow, {32, 32});
  Measure(look, L"标题", L"正文");
  // Margin 8, icon row 32 and gap 6; the caption starts after the margin, the icon and the
  // 10-pixel gap.
  EXPECT_EQ(8 + 32 + 6, texts.bodyRect.top);
  EXPECT_EQ(8, texts.bodyRect.left);
  EXPECT_EQ(8 + 32 + 10, texts.captionRect.left);
  EXPECT_EQ(8, texts.captionRect.top);
}

TEST_F(MeasureBubbleTest, TheDefaultSkinAlongTheTopAddsItsHeightAndMovesTheTextsDown) {
  SIZE bare = Measure(Look(kIconCaption, kSkinNoShow), L"标题", L"正文");
  RECT bareCaption = texts.captionRect, bareBody = texts.bodyRect;
  SIZE skinned = Measure(Look(kIconCaption, kSkinTopStretch), L"标题", L"正文");
  EXPECT_EQ(bare.cx, skinned.cx);
  // A top band leaves the width as it is and adds the skin's 5 to the height.
  EXPECT_EQ(bare.cy + 5, skinned.cy);
  EXPECT_EQ(bareCaption.top + 5, texts.captionRect.top);
  EXPECT_EQ(bareBody.top + 5, texts.bodyRect.top);
}

TEST_F(MeasureBubbleTest, ACaptionOnlyTipIsMeasuredInTheCaptionFontAndStaysOneLine) {
  const std::wstring caption = L"窗口最小化 ";
  const SIZE bold = Extent(fonts.bold.get(), caption);
  SIZE size = Measure(Look(kIconNoShow, kSkinNoShow), caption, L"");
  EXPECT_EQ(bold.cx, texts.captionRect.right - texts.captionRect.left);
  EXPECT_EQ(bold.cy, texts.captionRect.bottom - texts.captionRect.top);
  // 16 covers the two margins around the unwrapped caption.
  EXPECT_EQ(bold.cx + 16, size.cx);
}

TEST_F(MeasureBubbleTest, ABodyWrapsAtTheWidthLessTheMargins) {
  BubbleLook look = Look(kIconNoShow, kSkinNoShow);
  look.toolBoxWidth = 80;
  const std::wstring body = L"one two three four five six seven";
  Measure(look, L"", body);
  // 80 less two margins of 8 leaves 64 for wrapping.
  const SIZE wrapped = Extent(fonts.normal.get(), body, 64);
  EXPECT_EQ(wrapped.cy, texts.bodyRect.bottom - texts.bodyRect.top);
  EXPECT_GT(wrapped.cy, Extent(fonts.normal.get(), body).cy);
  EXPECT_LE(texts.bodyRect.right, 8 + 64);
}

TEST_F(MeasureBubbleTest, AFixedHeightKeepsTheFixedSizeAndStillPlacesTheTexts) {
  BubbleLook look = Look(kIconNoShow, kSkinNoShow);
  look.toolBoxHeight = 50;
  look.toolBoxWidth = 150;
  SIZE size = Measure(look, L"", L"正文");
  EXPECT_EQ(150, size.cx);
  EXPECT_EQ(50, size.cy);
  // A fixed height answers toolBoxWidth x toolBoxHeight, and the texts are still placed.
  EXPECT_EQ(8, texts.bodyRect.left);
}

TEST_F(MeasureBubbleTest, TheIndentShiftsTheBodyOnlyBesideACaptionRow) {
  BubbleLook look = Look(kIconNoShow, kSkinNoShow);
  look.indent = 12;
  Measure(look, L"", L"正文");
  EXPECT_EQ(8, texts.bodyRect.left);
  Measure(look, L"标题", L"正文");
  EXPECT_EQ(8 + 12, texts.bodyRect.left);
}

// Growth and text movement by skin plan and icon position (icon 20 x 20, skin 10 x 5),
// against the same tip without a band.
struct BandCase {
  // plan and position are raw values of the skin and icon enums; dw and dh are the bubble's
  // growth, and dx and dy the body's movement.
  long plan;
  long position;
  int dw, dh, dx, dy;
};

class BandTest : public MeasureBubbleTest, public testing::WithParamInterface<BandCase> {};

TEST_P(BandTest, AddsRoomForTheBandAndTheIcon) {
  const BandCase& c = GetParam();
  SIZE bare = Measure(Look(c.position, kSkinNoShow), L"标题", L"正文");
  RECT body = texts.bodyRect;
  SIZE banded = Measure(Look(c.position, c.plan), L"标题", L"正文");
  EXPECT_EQ(bare.cx + c.dw, banded.cx);
  EXPECT_EQ(bare.cy + c.dh, banded.cy);
  EXPECT_EQ(body.left + c.dx, texts.bodyRect.left);
  EXPECT_EQ(body.top + c.dy, texts.bodyRect.top);
}

INSTANTIATE_TEST_SUITE_P(
    Plans, BandTest,
    testing::Values(BandCase{0, 0, 0, 25, 0, 20}, BandCase{1, 1, 0, 20, 0, 0}, BandCase{0, 2, 20, 5, 20, 0},
                    BandCase{1, 6, 20, 5, 0, 0}, BandCase{0, 99, 0, 5, 0, 0}, BandCase{2, 0, 10, 20, 10, 20},
                    BandCase{3, 1, 10, 20, 10, 0}, BandCase{3, 4, 20, 0, 20, 0}, BandCase{2, 7, 30, 0, 10, 0},
                    BandCase{2, 99, 10, 0, 10, 0}, BandCase{4, 0, 10, 20, 0, 20}, BandCase{5, 1, 10, 20, 0, 0},
                    BandCase{5, 5, 30, 0, 20, 0}, BandCase{4, 3, 20, 0, 0, 0}, BandCase{4, 99, 10, 0, 0, 0},
                    BandCase{6, 0, 0, 20, 0, 20}, BandCase{7, 1, 0, 25, 0, 5}, BandCase{6, 2, 20, 5, 20, 5},
                    BandCase{6, 6, 20, 5, 0, 5}, BandCase{6, 8, 0, 5, 0, 5}, BandCase{8, 0, 0, 0, 0, 0},
                    BandCase{10, 3, 0, 0, 0, 0}, BandCase{6, 50, 0, 0, 0, 0}));

TEST_F(MeasureBubbleTest, ASkinWithoutSizeReservesNoBand) {
  SIZE bare = Measure(Look(kIconNoShow, kSkinNoShow), L"标题", L"正文");
  // A plan with a 0 x 0 skin fails ShowsSkin, so no band is reserved.
  SIZE empty = Measure(Look(kIconNoShow, kSkinLeftTile, {20, 20}, {0, 0}), L"标题", L"正文");
  EXPECT_EQ(bare.cx, empty.cx);
  EXPECT_EQ(bare.cy, empty.cy);
}

}  // namespace
}  // namespace albrix::test

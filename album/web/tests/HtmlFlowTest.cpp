// How text fills its lines: preformatted text line for line in the fixed-pitch font, text
// that does not wrap, and table columns never narrower than their longest word; read back as
// the page's selected text, its height and its pixels.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "HtmlPage.h"
#include "PagePixels.h"

namespace albrix::test {
namespace {

constexpr int kLine = 20;  // every line box of these pages, by their style sheet

HtmlPage Page(const std::string& body, int width) {
  HtmlPage page;
  page.Load("<html><head><style>body{margin:0; font-size:16px; line-height:20px} pre{margin:0}</style></head><body>" +
            body + "</body></html>");
  page.LayOut(width);
  return page;
}

std::wstring Text(HtmlPage& page) {
  page.SelectAll();
  return page.SelectedText();
}

TEST(HtmlFlowTest, TwelveLinesOfPreformattedTextAreTwelveLinesIndentedAsWrittenInAFixedPitchFont) {
  std::string pre;
  std::wstring expected;
  for (int i = 1; i <= 12; ++i) {
    const std::string line = i == 1 ? "iiiiiiiiii" : i == 2 ? "WWWWWWWWWW" : std::string(i % 4 * 2, ' ') + "line";
    pre += line + "\n";
    expected += (i > 1 ? L"\r\n" : L"") + std::wstring(line.begin(), line.end());
  }
  HtmlPage page = Page("<pre>" + pre + "</pre>", 400);
  const PagePixels pixels(page, 400, 300);
  EXPECT_EQ(Text(page), expected);
  EXPECT_EQ(page.Height(), 12 * kLine);
  const auto bands = pixels.InkBands();
  ASSERT_EQ(bands.size(), 12u);
  for (std::size_t i = 1; i < bands.size(); ++i) EXPECT_EQ(bands[i].first / kLine, static_cast<int>(i)) << i;
  // Every character takes one cell: four blanks of indentation (the sixth line against the
  // fourth) give its width, six blanks (the third) six times it, and ten narrow letters reach
  // as far as ten wide ones.
  const auto ink = [&](int line) { return pixels.Extent(CLR_INVALID, {0, line * kLine, 400, (line + 1) * kLine}); };
  const int cell = (ink(5).left - ink(3).left) / 4;
  EXPECT_GE(cell, 6);
  EXPECT_NEAR(ink(2).left - ink(3).left, 6 * cell, 2);
  EXPECT_NEAR(ink(0).right, ink(1).right, cell) << "the narrow letters are narrower";
  EXPECT_NEAR(ink(1).right, 10 * cell, cell);
}

struct FlowRow {
  const char* name;
  const char* body;
  int width;
  const wchar_t* text;  // the page's text as selected, line by line
  int lines;
};

class FlowTest : public ::testing::TestWithParam<FlowRow> {};

TEST_P(FlowTest, KeepsItsLines) {
  HtmlPage page = Page(GetParam().body, GetParam().width);
  EXPECT_EQ(Text(page), GetParam().text);
  EXPECT_EQ(page.Height(), GetParam().lines * kLine);
}

INSTANTIATE_TEST_SUITE_P(
    WhiteSpace, FlowTest,
    ::testing::Values(
        FlowRow{"PreKeepsLineEnds", "<pre>one\ntwo\nthree</pre>", 300, L"one\r\ntwo\r\nthree", 3},
        FlowRow{"PreKeepsEmptyLines", "<pre>one\n\n\nfour</pre>", 300, L"one\r\n\r\n\r\nfour", 4},
        FlowRow{"PreKeepsBlanks", "<pre>a   b\n    c</pre>", 300, L"a   b\r\n    c", 2},
        FlowRow{"PreTabsGoToTheNextEighthColumn", "<pre>ab\tc\n\td</pre>", 300, L"ab      c\r\n        d", 2},
        FlowRow{"PreDropsTheLineEndRightAfterItsTag", "<pre>\nx</pre>", 300, L"x", 1},
        FlowRow{"PreTakesEveryKindOfLineEnd", "<pre>a\r\nb\rc</pre>", 300, L"a\r\nb\r\nc", 3},
        FlowRow{"PreNeverWraps", "<pre>alpha beta gamma delta epsilon</pre>", 100, L"alpha beta gamma delta epsilon", 1},
        FlowRow{"CssPre", "<div style='white-space:pre'>a\n  b</div>", 300, L"a\r\n  b", 2},
        FlowRow{"NoWrapKeepsOneLine", "<div style='white-space:nowrap'>alpha beta gamma delta epsilon</div>", 100,
                L"alpha beta gamma delta epsilon", 1},
        FlowRow{"NoWrapCollapsesBlanks", "<div style='white-space:nowrap'>a \n\n  b</div>", 100, L"a b", 1},
        FlowRow{"NoWrapEndsLinesAtBreaks", "<div style='white-space:nowrap'>alpha beta gamma<br>delta</div>", 100,
                L"alpha beta gamma\r\ndelta", 2},
        FlowRow{"NobrKeepsItsWordsTogether", "<div>alpha <nobr>beta gamma delta epsilon</nobr></div>", 100,
                L"alpha\r\nbeta gamma delta epsilon", 2},
        FlowRow{"NowrapCellKeepsA34LetterWordAndItsNeighboursOnOneLine",
                "<table width=100 cellspacing=0 cellpadding=0><tr><td nowrap>see Supercalifragilisticexpialidocious now</td></tr></table>", 100,
                L"see Supercalifragilisticexpialidocious now", 1},
        FlowRow{"AWordAcrossElementsStaysWhole", "<div>Super<b>cali</b>fragilistic expialidocious</div>", 130,
                L"Supercalifragilistic\r\nexpialidocious", 2}),
    [](const ::testing::TestParamInfo<FlowRow>& info) { return std::string(info.param.name); });

struct ColumnRow {
  const char* name;
  const char* word;  // in the first column, beside a second of several words
};

class ColumnTest : public ::testing::TestWithParam<ColumnRow> {};

// The second column is green: it begins right of the first column's longest word.
TEST_P(ColumnTest, IsNoNarrowerThanItsLongestWord) {
  const std::string word = GetParam().word;
  HtmlPage alone = Page(word, 600);
  const int wordWidth = PagePixels(alone, 600, kLine).Extent(CLR_INVALID).right;
  ASSERT_GT(wordWidth, 100);
  HtmlPage page = Page("<table cellspacing=0 cellpadding=0><tr><td>a " + word +
                           " b</td><td style='background:#00FF00'>many words in this second column</td></tr></table>",
                       100);
  EXPECT_GE(PagePixels(page, 600, 200).Extent(RGB(0, 255, 0)).left, wordWidth);
  const std::wstring text = Text(page);
  EXPECT_NE(text.find(std::wstring(word.begin(), word.end())), std::wstring::npos) << "the word is broken";
}

INSTANTIATE_TEST_SUITE_P(Words, ColumnTest,
                         ::testing::Values(ColumnRow{"ThirtyFourLetters", "Supercalifragilisticexpialidocious"},
                                           ColumnRow{"ThirtyTwoDigits", "12345678901234567890123456789012"},
                                           ColumnRow{"AnAddress", "http://www.example.com/a/long/path.htm"}),
                         [](const ::testing::TestParamInfo<ColumnRow>& info) { return std::string(info.param.name); });

TEST(HtmlFlowTest, ChineseTextInANarrowColumnStillBreaksBetweenCharacters) {
  HtmlPage page = Page(
      "<table cellspacing=0 cellpadding=0><tr><td>\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97\xE7\xAC\xA6\xE4\xB8\xB2\xE5\xBE\x88"
      "\xE9\x95\xBF</td><td>x</td></tr></table>",
      60);
  EXPECT_GE(page.Height(), 3 * kLine);
  EXPECT_LE(PagePixels(page, 300, 200).Extent(CLR_INVALID).right, 60);
}

}  // namespace
}  // namespace albrix::test

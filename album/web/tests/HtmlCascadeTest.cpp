// Which rules of a page's style sheet reach which element: class, id, descendant and grouped
// selectors, weighed by specificity, then order, importance and the style attribute; read
// back from the page painted into a memory bitmap.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "HtmlPage.h"
#include "PagePixels.h"

namespace albrix::test {
namespace {

// Pixels are matched against these exact values, so only a fill or glyph painted in the pure
// colour the style sheets name counts.
constexpr COLORREF kGreen = RGB(0, 255, 0), kRed = RGB(255, 0, 0);

// Puts the given rules after a base rule that zeroes the body margin and sets 16 px text on 20 px
// lines, so every page starts at x 0, y 0 and a line of text is 20 px tall; the page is laid out
// 300 px wide before it is returned.
HtmlPage Styled(const std::string& css, const std::string& body) {
  HtmlPage page;
  page.Load("<html><head><style>body{margin:0; font-size:16px; line-height:20px} " + css + "</style></head><body>" +
            body + "</body></html>");
  page.LayOut(300);
  return page;
}

// With cellspacing and cellpadding 0 the first cell is 50 px wide, so the classed cell spans x 50
// to 50 + 60 = 110, and one 20 px line gives it top 0 and bottom 20; green stopping exactly there
// shows the neighbouring cells took nothing from the rule.
TEST(HtmlCascadeTest, AClassRuleColoursItsCellAndNoOther) {
  const HtmlPage page = Styled(".hl{background:#00FF00}",
                               "<table cellspacing=0 cellpadding=0><tr><td width=50>a</td><td class=hl width=60>b</td>"
                               "<td width=50>c</td></tr></table>");
  const PagePixels pixels(page, 300, 60);
  const RECT green = pixels.Extent(kGreen);
  EXPECT_EQ(green.left, 50);
  EXPECT_EQ(green.right, 110);
  EXPECT_EQ(green.top, 0);
  EXPECT_EQ(green.bottom, 20);
}

// One case of the table below; name becomes the test's suffix through the lambda given to the
// instantiation.
struct CascadeRow {
  const char* name;
  const char* css;
  const char* body;  // green where the rules reach; red only where they wrongly would
};

class CascadeTest : public ::testing::TestWithParam<CascadeRow> {};

// Passes only when some green is painted and no red at all: every red declaration is one the
// cascade must lose or never apply, so a single red pixel marks a rule that reached the wrong
// element or beat the wrong rival.
TEST_P(CascadeTest, TheWinningDeclarationPaints) {
  const HtmlPage page = Styled(GetParam().css, GetParam().body);
  const PagePixels pixels(page, 300, 200);
  const RECT green = pixels.Extent(kGreen), red = pixels.Extent(kRed);
  EXPECT_FALSE(IsRectEmpty(&green)) << "nothing green";
  EXPECT_TRUE(IsRectEmpty(&red)) << "red at " << red.left << "," << red.top;
}

// In TwoClassesOfOneElement the class list 'b  a', with two blanks and in the other order, must
// still match .a.b; in IdOverClassOverElementWhateverTheirOrder the id rule comes first yet
// outweighs three later red rules.
INSTANTIATE_TEST_SUITE_P(
    Selectors, CascadeTest,
    ::testing::Values(
        CascadeRow{"Class", ".price{background:#00FF00} .other{background:#FF0000}", "<div class=price>x</div>"},
        CascadeRow{"ElementWithClass", "td.hl{background:#00FF00} div.hl{background:#FF0000}",
                   "<table><tr><td class=hl>x</td></tr></table>"},
        CascadeRow{"TwoClassesOfOneElement", ".a.b{background:#00FF00} .a.c{background:#FF0000}",
                   "<div class='b  a'>x</div>"},
        CascadeRow{"Id", "#x{background:#00FF00} #y{background:#FF0000}", "<div id=x>x</div>"},
        CascadeRow{"Descendant", "b{color:#FF0000} table td b{color:#00FF00}",
                   "<table><tr><td><i><b>xx</b></i></td></tr></table>"},
        CascadeRow{"DescendantNeedsItsAncestor", "b{color:#00FF00} table b{color:#FF0000} p i b{color:#FF0000}",
                   "<b>xx</b><p><b>yy</b></p>"},
        CascadeRow{"GroupedEachMember", "div, p{background:#FF0000} h3, div.c, p#d{background:#00FF00}",
                   "<div class=c>x</div><p id=d>y</p>"},
        CascadeRow{"IdOverClassOverElementWhateverTheirOrder",
                   "#x{background:#00FF00} div.c{background:#FF0000} .c{background:#FF0000} div{background:#FF0000}",
                   "<div id=x class=c>x</div>"},
        CascadeRow{"LaterRuleOfEqualSpecificity", ".a{background:#FF0000} .b{background:#00FF00}",
                   "<div class='a b'>x</div>"},
        CascadeRow{"ImportantOverSpecificity", ".c{background:#00FF00 !important} #x{background:#FF0000}",
                   "<div id=x class=c>x</div>"},
        CascadeRow{"StyleAttributeOverRules", "#x{background:#FF0000} div#x.c{background:#FF0000}",
                   "<div id=x class=c style='background:#00FF00'>x</div>"},
        CascadeRow{"NamesInAnyCase", ".Price{background:#00FF00} #Main{color:#00FF00}",
                   "<div CLASS=pRiCe>x</div><p id=MAIN>y</p>"},
        CascadeRow{"LinksOnlyForLinkPseudoClasses", "a:link{background:#00FF00} a{background:#FF0000}",
                   "<a href='x.htm'>link</a>"},
        CascadeRow{"SelectorsNotUnderstoodApplyNowhere",
                   "div > p{background:#FF0000} p[title]{background:#FF0000} p:first-line{background:#FF0000} "
                   "p{background:#00FF00}",
                   "<div><p title=t>x</p></div>"},
        CascadeRow{"AtRulesAndTheirBlocksSkipped",
                   "@import url(x.css); @media print { div{background:#FF0000} } div{background:#00FF00}",
                   "<div>x</div>"}),
    [](const ::testing::TestParamInfo<CascadeRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace albrix::test

// Pages laid out and painted into memory bitmaps, read back pixel by pixel; broken pages.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "HtmlPage.h"
#include "WebUrl.h"

namespace albrix {
namespace {

// A head with a style sheet of upper-case property names and a named font family at 12 px, and a
// body whose topmargin and leftmargin attributes are 0; tests load it and then put their own
// markup in with SetBodyHtml.
const char kTemplate[] =
    "<html><head><style>A{ COLOR: #000000; TEXT-DECORATION: none } A:Hover{ COLOR: #FF0000 } BODY{ border:0px; "
    "overflow:hidden; FONT-FAMILY: 宋体; FONT-SIZE: 12px; line-height: 120%; }</style></head>"
    "<body leftmargin=0 topmargin=0></body></html>";

// A page painted on white into a bitmap of the given size.
class Canvas {
 public:
  // The bitmap is selected into a memory DC compatible with the screen, the page paints into it,
  // and every pixel is copied out row by row, so pixels_ holds width * height values with pixel
  // (x, y) at index y * width + x.
  Canvas(const HtmlPage& page, int width, int height, int scrollTop = 0) : width_(width), height_(height) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(dc, bitmap);
    page.Paint(dc, RECT{0, 0, width, height}, scrollTop, nullptr);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) pixels_.push_back(GetPixel(dc, x, y));
    // The original object goes back into the DC before the bitmap is deleted, because GDI will not
    // delete a bitmap that is still selected into a DC; the screen DC is released last.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
  }
  // Expects 0 <= x < width and 0 <= y < height; the index is not checked.
  COLORREF At(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }
  bool operator==(const Canvas& other) const { return pixels_ == other.pixels_; }
  // Dark when the three channels sum below 384, that is, average below half intensity: black is
  // dark, while the grey RGB(128, 128, 128) sums to exactly 384 and is not.
  bool Dark(int x, int y) const {
    COLORREF c = pixels_[static_cast<std::size_t>(y * width_ + x)];
    return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128;
  }
  bool AnyDark(int left, int top, int right, int bottom) const {
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if (Dark(x, y)) return true;
    return false;
  }
  // The box around the pixels of a colour (or of dark pixels); empty when there are none.
  RECT Extent(COLORREF colour, bool dark = false) const {
    // The box starts inverted, left at the width and right at -1, so the first matching pixel sets
    // all four sides; right and bottom are exclusive, so one pixel at (5, 7) gives {5, 7, 6, 8}.
    RECT box{width_, height_, -1, -1};
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        if (dark ? Dark(x, y) : pixels_[static_cast<std::size_t>(y * width_ + x)] == colour) {
          box.left = std::min<LONG>(box.left, x), box.top = std::min<LONG>(box.top, y);
          box.right = std::max<LONG>(box.right, x + 1), box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    // Right still -1 means nothing matched, and the all-zero RECT returned then is one that
    // IsRectEmpty reports as empty; when dark is true the colour argument is ignored, which is why
    // callers pass 0.
    return box.right < 0 ? RECT{} : box;
  }

 private:
  int width_, height_;
  std::vector<COLORREF> pixels_;
};

// The first call, with length -1, counts the converted bytes including the terminating null, so
// the string is sized n - 1 and the second call's null lands on the string's own terminator; an
// empty input gives n = 1 and an empty string.
std::string Utf8(const std::wstring& text) {
  int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(n - 1, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), n, nullptr, nullptr);
  return out;
}

TEST(HtmlPageTest, TheTemplateWithThreeBrokenLinesGivesThreeLineBoxesFourteenPixelsApart) {
  HtmlPage page;
  page.Load(kTemplate);
  page.SetBodyHtml(L"甲<BR>乙<BR>丙");
  page.LayOut(300);
  EXPECT_EQ(page.Height(), 42 + 8);  // topmargin is the top one: the bottom keeps its 8 px
  Canvas canvas(page, 300, 80);
  // Each line is a 14 px band: its first 14 px column must hold ink and the rest of the band none,
  // so each line holds one glyph starting at x 0.
  for (int line = 0; line < 3; ++line) {
    EXPECT_TRUE(canvas.AnyDark(0, line * 14, 14, line * 14 + 14)) << line;
    EXPECT_FALSE(canvas.AnyDark(14, line * 14, 300, line * 14 + 14)) << line;  // one glyph at x 0
  }
  EXPECT_FALSE(canvas.AnyDark(0, 42, 300, 80));
  // Line boxes start at x 0: the glyph's ink begins within its first pixels.
  EXPECT_TRUE(canvas.AnyDark(0, 0, 4, 42));
}

TEST(HtmlPageTest, ALongChineseParagraphWrapsWithinTheWidth) {
  std::wstring text;
  // Three hundred distinct CJK characters, each code point 7 past the last, with no blank
  // anywhere, so the paragraph can only break between characters.
  for (int i = 0; i < 300; ++i) text += static_cast<wchar_t>(L'一' + i * 7);
  HtmlPage page;
  page.Load(kTemplate);
  page.SetBodyHtml(L"<p>" + text + L"</p>");
  page.LayOut(200);
  Canvas canvas(page, 300, 600);
  EXPECT_FALSE(canvas.AnyDark(200, 0, 300, 600));
  // A lower bound on the wrapped height: 300 characters of 12 px make 3600 px of text, 18 lines in
  // 200 px, and 18 * 14 = 252.
  EXPECT_GT(page.Height(), 14 * 300 * 12 / 200);
  EXPECT_TRUE(canvas.AnyDark(150, 12, 200, 40));  // lines are filled, not cut short
}

TEST(HtmlPageTest, LatinTextWrapsAtBlanksAndKeepsWordsWhole) {
  HtmlPage page;
  page.Load(kTemplate);
  page.SetBodyHtml(L"alpha beta gamma delta epsilon zeta eta theta iota kappa lambda");
  page.LayOut(100);
  page.SelectAll();
  const std::wstring text = page.SelectedText();
  for (const wchar_t* word : {L"alpha", L"epsilon", L"lambda"}) EXPECT_NE(text.find(word), std::wstring::npos);
  EXPECT_NE(text.find(L"\r\n"), std::wstring::npos);
  EXPECT_GT(page.Height(), 14);
}

// Script and style elements in both head and body; an empty selection shows neither their text nor
// anything the script would have written.
TEST(HtmlPageTest, ScriptsAndStylesNeverShow) {
  HtmlPage page;
  page.Load(
      "<html><head><style>p{color:#000000}</style><script>document.write('x')</script></head>"
      "<body><script>var a = 1;</script><style>b{}</style></body></html>");
  page.LayOut(300);
  EXPECT_EQ(page.Height(), 16);  // the body's margins only
  page.SelectAll();
  EXPECT_EQ(page.SelectedText(), L"");
}

TEST(HtmlPageTest, TablesPutCellsSideBySide) {
  HtmlPage page;
  page.Load(kTemplate);
  page.SetBodyHtml(L"<table cellspacing=0 cellpadding=0><tr><td width=100>左</td><td>右</td></tr></table>");
  page.LayOut(300);
  Canvas canvas(page, 300, 20);
  // With spacing and padding 0 and the first cell 100 px wide, the second cell's glyph begins at x
  // 100 and the stretch from 14 to 100 stays blank, so the cells sit on one row, not stacked.
  EXPECT_TRUE(canvas.AnyDark(0, 0, 14, 14));
  EXPECT_TRUE(canvas.AnyDark(100, 0, 114, 14));
  EXPECT_FALSE(canvas.AnyDark(14, 0, 100, 14));
}

TEST(HtmlPageTest, ShortCellsSitInTheMiddleOfTheirRowAndBordersFrameTheCells) {
  HtmlPage page;
  page.Load(kTemplate);
  page.SetBodyHtml(
      L"<table cellspacing=0 cellpadding=0 border=1><tr><td width=60>甲<br>乙<br>丙</td><td width=60>中</td>"
      L"<td width=60>中</td></tr></table>");
  page.LayOut(300);
  // A 1 px border above and below the 42 px of the first cell's three lines, plus the body's 8 px
  // bottom margin.
  EXPECT_EQ(page.Height(), 1 + 42 + 1 + 8);
  Canvas canvas(page, 300, 60);
  // The second and third cells start at 1 + 60 and 1 + 120; their single glyph must fall in the
  // middle band y 15 to 29, with the bands of the first and third line empty.
  for (int left : {61, 121}) {
    EXPECT_TRUE(canvas.AnyDark(left + 2, 15, left + 16, 29)) << left;
    EXPECT_FALSE(canvas.AnyDark(left + 2, 2, left + 50, 14)) << left;
    EXPECT_FALSE(canvas.AnyDark(left + 2, 30, left + 50, 42)) << left;
  }
  // Right is exclusive, so 182 puts the outline's last grey column at x 181: one border pixel each
  // side of three 60 px cells.
  EXPECT_EQ(canvas.Extent(RGB(128, 128, 128)).right, 1 + 3 * 60 + 1);  // the table's outline
}

// One styled body: the painted extent must lie inside within and fall short of its width by at
// most slack pixels in total.
struct StyledPage {
  const char* name;
  const wchar_t* body;
  COLORREF colour;  // CLR_INVALID: dark pixels
  RECT within;      // the box the colour's pixels fill
  int slack;        // how much of the box they may leave blank (glyphs do)
};

class StyledPageTest : public ::testing::TestWithParam<StyledPage> {};

TEST_P(StyledPageTest, PaintsWhereItsStyleSays) {
  HtmlPage page;
  page.Load(std::string("<html><head><style>body{margin:0; font-size:12px; line-height:14px}</style></head>") +
            "<body></body></html>");
  page.SetBodyHtml(GetParam().body);
  page.LayOut(300);
  Canvas canvas(page, 300, 120);
  const StyledPage& row = GetParam();
  // A colour of CLR_INVALID switches Extent to dark pixels, for glyphs drawn in the default text
  // colour.
  RECT box = canvas.Extent(row.colour, row.colour == CLR_INVALID);
  ASSERT_FALSE(IsRectEmpty(&box)) << "nothing painted";
  EXPECT_GE(box.left, row.within.left);
  EXPECT_GE(box.top, row.within.top);
  EXPECT_LE(box.right, row.within.right);
  EXPECT_LE(box.bottom, row.within.bottom);
  // Glyphs leave some of their cell blank; fills reach their box's sides.
  EXPECT_LE(box.left - row.within.left + row.within.right - box.right, row.slack) << "narrower than its box";
}

// For TextAlignCenter the box {143, 0, 157, 14} is a 14 px cell centred on x 150 of the 300 px
// width; BlockBackground's slack of 0 demands a fill spanning the whole 300 px.
INSTANTIATE_TEST_SUITE_P(
    Styles, StyledPageTest,
    ::testing::Values(
        StyledPage{
            "TextAlignCenter", L"<p style='TEXT-ALIGN: center; margin:0'>中</p>", CLR_INVALID, {143, 0, 157, 14}, 10},
        StyledPage{"CenterElement", L"<center>中</center>", CLR_INVALID, {143, 0, 157, 14}, 10},
        StyledPage{"AlignRight", L"<div align=right>中</div>", CLR_INVALID, {285, 0, 300, 14}, 10},
        StyledPage{
            "BlockBackground", L"<div style='background-color:#00ff00'>x</div>", RGB(0, 255, 0), {0, 0, 300, 14}, 0},
        StyledPage{"FontColour", L"<font color=red>红红</font>", RGB(255, 0, 0), {0, 0, 27, 14}, 10},
        StyledPage{"SpanColourAndPoints",
                   L"<span style='color:#0000FF; font-size:18pt'>大</span>",
                   RGB(0, 0, 255),
                   {0, 0, 27, 40},
                   20},
        StyledPage{"ListMarkerLeftOfItem", L"<ul style='margin:0'><li>项</li></ul>", CLR_INVALID, {20, 0, 55, 14}, 20},
        StyledPage{"MarginsMoveTheBlock",
                   L"<div style='margin: 20px 0 0 100px'>中</div>",
                   CLR_INVALID,
                   {100, 20, 114, 34},
                   10}),
    [](const ::testing::TestParamInfo<StyledPage>& info) { return std::string(info.param.name); });

// The bare body with no head is loaded as is; its attributes alone give the background, text
// colour and margins.
TEST(HtmlPageTest, BodyAttributesColourThePageAndItsText) {
  HtmlPage page;
  page.Load("<body bgcolor=#FFFF00 text=#0000FF topmargin=30 leftmargin=40>中文");
  page.LayOut(300);
  Canvas canvas(page, 300, 100);
  // The yellow reaching the canvas's bottom row shows the background fills the whole canvas, not
  // only the laid-out text.
  EXPECT_EQ(canvas.Extent(RGB(255, 255, 0)).bottom, 100);
  RECT text = canvas.Extent(RGB(0, 0, 255));
  EXPECT_GE(text.left, 40);
  EXPECT_GE(text.top, 30);
  // Two glyphs starting at or after x 40 end before x 80, below y 30.
  EXPECT_LT(text.right, 80);
}

// Table, row and cell colours, each where it belongs: a cell's over its row's over its
// table's, which shows in the spacing and in cells with no colour of their own.
TEST(HtmlPageTest, BackgroundColoursOfTablesRowsAndCellsPaintTheirOwnBoxes) {
  HtmlPage page;
  page.Load("<html><head><style>body{margin:0; font-size:12px; line-height:14px}</style></head><body>"
            "<table bgcolor=\"#FF0000\" cellspacing=4 cellpadding=2 width=200>"
            "<tr bgcolor=\"#DDDDFF\"><td>甲</td><td bgcolor=\"#0000FF\">乙</td></tr>"
            "<tr><td>丙</td><td style=\"background-color:#FFFF00\">丁</td></tr>"
            "<tr style=\"background-color:#00FF00\"><th>戊</th><th>己</th></tr></table></body></html>");
  page.LayOut(300);
  Canvas canvas(page, 300, 100);
  const COLORREF red = RGB(255, 0, 0), row = RGB(0xDD, 0xDD, 0xFF), blue = RGB(0, 0, 255), yellow = RGB(255, 255, 0),
                 green = RGB(0, 255, 0), white = RGB(255, 255, 255);
  // Three rows of 18 px (14 px lines, 2 px padding) 4 px apart; two columns of 90 px in 200.
  const struct {
    int x, y;
    COLORREF colour;
  } points[] = {
      {1, 1, red},     {80, 12, row},    {100, 12, red},  {180, 12, blue},  {80, 35, red},
      {180, 35, yellow}, {80, 57, green}, {180, 57, green}, {2, 68, red},    {250, 12, white},
      {150, 90, white},
  };
  // Each listed point must hold exactly its colour: red in the spacing around cells and outside
  // the rows, the row colour in a cell without its own, and white outside the 200 px table.
  for (const auto& p : points) EXPECT_EQ(canvas.At(p.x, p.y), p.colour) << p.x << "," << p.y;
  // The second column's own blue begins at x 102, after the first cell and the spacing on both its
  // sides; red ending at 200 shows the table takes exactly its width attribute.
  EXPECT_EQ(canvas.Extent(blue).left, 102);
  EXPECT_EQ(canvas.Extent(red).right, 200);
}

// Wraps inner in depth tables of one row and one cell, with no spacing or padding set, so each
// level keeps the table defaults; a depth of 0 returns inner alone.
std::string Nested(int depth, const std::string& inner) {
  std::string html;
  for (int i = 0; i < depth; ++i) html += "<table><tr><td>";
  html += inner;
  for (int i = 0; i < depth; ++i) html += "</td></tr></table>";
  return html;
}

// Each level lays its cells out once: thirty levels are as quick as thirty words.
TEST(HtmlPageTest, TablesNestedThirtyDeepLayOutWithTheirInnermostText) {
  HtmlPage page;
  page.Load("<html><head><style>body{margin:0; font-size:12px; line-height:14px}</style></head><body>" +
            Nested(30, Utf8(L"深处")) + "</body></html>");
  page.LayOut(360);
  // The canvas is as tall as the page, so the innermost text is painted wherever it lands.
  Canvas canvas(page, 360, page.Height());
  const RECT ink = canvas.Extent(0, true);
  EXPECT_GE(ink.left, 30 * 3);  // spacing and padding of thirty tables
  // Past the thirty levels' offset the ink may reach at most two 14 px glyphs further.
  EXPECT_LE(ink.right, 30 * 3 + 2 * 14);
  page.SelectAll();
  EXPECT_EQ(page.SelectedText(), L"深处");
}

// The narrowest and widest a table can be come from its cells: a cell of a long sentence
// takes the room a cell of one word leaves it, at every level of nesting.
TEST(HtmlPageTest, NestedTablesShareTheirRoomByTheirContent) {
  // Fifteen words, long enough to wrap at 200 px beside a one-word cell.
  const std::string sentence = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron";
  for (int depth : {1, 2, 5}) {
    HtmlPage page;
    page.Load("<html><head><style>body{margin:0; font-size:12px; line-height:14px}</style></head><body>" +
              Nested(depth, "<table cellspacing=0 cellpadding=0><tr><td>word</td><td>" + sentence +
                                "</td></tr></table>") +
              "</body></html>");
    page.LayOut(200);
    Canvas canvas(page, 300, page.Height());
    const RECT ink = canvas.Extent(0, true);
    EXPECT_LE(ink.right, 200) << depth;
    EXPECT_GT(page.Height(), 3 * 14) << depth;  // the sentence wraps
    page.LayOut(2000);
    // The same page laid out again, wider: at depth 2 that is 14 + 2 * 3 * 2 = 26 px, the single
    // line plus 3 px above and below for each level.
    EXPECT_EQ(page.Height(), 14 + 2 * 3 * depth) << depth;  // one line when there is room
  }
}

// Thousands of sizes and faces: only a few fonts hold a GDI object at once, and a font made
// again measures as it did.
TEST(HtmlPageTest, TheFontCacheKeepsOnlyAFewFontObjects) {
  // Get hands back an int for a style, Handle its GDI font, Width measures a string in it, and
  // Live counts the fonts holding a GDI object, capped by kLiveFonts.
  FontCache fonts;
  Style style;
  style.size = 12;
  const int first = fonts.Get(style);
  const int width = fonts.Width(first, L"中文字", 3);
  // Every request names a new family, with sizes cycling through 6 to 105, so no two of the 5000
  // match and each Get must make a font while Live stays within the cap.
  for (int i = 0; i < 5000; ++i) {
    style.family = L"face" + std::to_wstring(i);
    style.size = 6 + i % 100;
    const int font = fonts.Get(style);
    EXPECT_NE(fonts.Handle(font), nullptr);
    ASSERT_LE(fonts.Live(), FontCache::kLiveFonts);
  }
  // The first font, requested before all the others, still gives a handle and the same width for
  // the same three characters.
  EXPECT_EQ(fonts.Width(first, L"中文字", 3), width);
  EXPECT_NE(fonts.Handle(first), nullptr);
}

struct FontSizeRow {
  const char* name;
  const char* css;
  int size;
};

class FontSizeTest : public ::testing::TestWithParam<FontSizeRow> {};

// Only the span's own style attribute sets its size; the result must lie between kSmallestFont and
// kLargestFont.
TEST_P(FontSizeTest, StaysInASaneRange) {
  HtmlNode node;
  node.tag = "span";
  node.attributes.push_back({"style", std::wstring(L"font-size:") +
                                          std::wstring(GetParam().css, GetParam().css + std::strlen(GetParam().css))});
  EXPECT_EQ(ComputeStyle(node, Style(), {}, false).size, GetParam().size);
}

// 1e30px is beyond any int and 1000em is far past the largest, so both must come out at
// kLargestFont; 1px and 0.01em fall below the smallest and come out at kSmallestFont.
INSTANTIATE_TEST_SUITE_P(Sizes, FontSizeTest,
                         ::testing::Values(FontSizeRow{"Ordinary", "12px", 12},
                                           FontSizeRow{"OnePixel", "1px", kSmallestFont},
                                           FontSizeRow{"FiveThousandPixels", "5000px", kLargestFont},
                                           FontSizeRow{"BeyondAnyInteger", "1e30px", kLargestFont},
                                           FontSizeRow{"AThousandEms", "1000em", kLargestFont},
                                           FontSizeRow{"AHundredthOfAnEm", "0.01em", kSmallestFont}),
                         [](const ::testing::TestParamInfo<FontSizeRow>& info) { return std::string(info.param.name); });

struct FontElementRow {
  const char* name;
  const wchar_t* size;  // the FONT element's size attribute
  int px;
};

class FontElementSizeTest : public ::testing::TestWithParam<FontElementRow> {};

// A digit picks one of seven sizes, 3 giving 16 px and 7 giving 48 px; a sign makes it relative to
// 3, so +1 gives 18 px and -1 gives 13 px.
TEST_P(FontElementSizeTest, TakesOneOfTheSevenSizes) {
  HtmlNode node;
  node.tag = "font";
  node.attributes.push_back({"size", GetParam().size});
  EXPECT_EQ(ComputeStyle(node, Style(), {}, false).size, GetParam().px);
}

// Values whose sum with 3 would pass the limits of an int still land on the end sizes: 48 px above
// and 10 px below.
INSTANTIATE_TEST_SUITE_P(
    Sizes, FontElementSizeTest,
    ::testing::Values(FontElementRow{"Three", L"3", 16}, FontElementRow{"OneMore", L"+1", 18},
                      FontElementRow{"OneLess", L"-1", 13}, FontElementRow{"Seven", L"7", 48},
                      FontElementRow{"FarBeyondSeven", L"99999999999", 48},
                      FontElementRow{"IntMaxMore", L"+2147483647", 48},
                      FontElementRow{"IntMinLess", L"-2147483648", 10}),
    [](const ::testing::TestParamInfo<FontElementRow>& info) { return std::string(info.param.name); });

// The text nearest a point is found however far below it other text lies.
TEST(HtmlPageTest, ADragAtTheTopOfAVeryTallPageSelectsTheTextThere) {
  HtmlPage page;
  // The last block lies 30000 px below the first line; both points are 5 px down in that line, the
  // second at x 200, past the end of its two words.
  page.Load("<body style='margin:0'><p style='margin:0'>first words</p><div style='margin-top:30000px'>last</div>");
  page.LayOut(300);
  TextPlace from, to;
  ASSERT_TRUE(page.PlaceAt({0, 5}, from));
  ASSERT_TRUE(page.PlaceAt({200, 5}, to));
  page.Select(from, to);
  EXPECT_EQ(page.SelectedText(), L"first words");
}

// A layout made on another thread is the one made here, and it is shown only on the tree it
// was made for; an abandoned one stops.
TEST(HtmlPageTest, ALayoutMadeAwayShowsAsOneMadeHereOnlyOnItsOwnTreeAndStopsWhenAbandoned) {
  const std::string markup =
      "<body style='margin:0'><p>Stamps of the year, <b>sheets</b> and <a href='x'>blocks</a> 猴年邮票 and more "
      "words to wrap</p><table border=1><tr><td>first cell</td><td style='white-space:nowrap'>second cell</td></tr>"
      "</table><pre>one\n  two</pre><p style='font-size:20px'>large text at the end</p></body>";
  // here is laid out at 160 directly; away is laid out at 300 first, so its 160 px layout can only
  // come from the work made on the other thread.
  HtmlPage here, away;
  here.Load(markup);
  here.LayOut(160);
  away.Load(markup);
  away.LayOut(300);
  // Runs Away on a new thread with an abandon flag that is never set and joins it before
  // returning, so made is filled before it is read and the locals it captures by reference outlive
  // the thread.
  const auto madeAway = [](HtmlPage::LayoutWork work) {
    std::unique_ptr<HtmlPage::LaidOut> made;
    std::atomic<bool> abandoned{false};
    std::thread([&] { made = HtmlPage::Away(std::move(work), abandoned); }).join();
    return made;
  };
  std::unique_ptr<HtmlPage::LaidOut> made = madeAway(away.ToLayOut(160));
  // Taking the layout made away must give the page width 160 and the same height and pixels as one
  // laid out here at 160.
  ASSERT_TRUE(away.Take(std::move(*made)));
  EXPECT_EQ(away.Width(), 160);
  EXPECT_EQ(away.Height(), here.Height());
  EXPECT_TRUE(Canvas(away, 200, 200) == Canvas(here, 200, 200)) << "the layout made away paints otherwise";

  made = madeAway(away.ToLayOut(300));
  // The body changes after the work is taken, so that layout was made for a tree the page no
  // longer has: Take must refuse it and leave the replaced body's height and markup as they were.
  away.SetBodyHtml(L"<p>replaced</p>");
  const int replaced = away.Height();
  EXPECT_FALSE(away.Take(std::move(*made)));
  EXPECT_EQ(away.Height(), replaced);
  EXPECT_EQ(away.BodyHtml(), L"<p>replaced</p>");

  // With the flag already set, Away throws LayoutAbandoned instead of returning a layout.
  std::atomic<bool> abandoned{true};
  EXPECT_THROW(HtmlPage::Away(here.ToLayOut(100), abandoned), LayoutAbandoned);
}

struct BrokenPage {
  const char* name;
  std::string bytes;
};

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Opens depth elements, span and div in turn, and closes none, with the word deep innermost.
std::string Deep(int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += i % 2 ? "<div>" : "<span>";
  return s + "deep";
}

class BrokenPageTest : public ::testing::TestWithParam<BrokenPage> {};

// Each page is loaded, laid out, painted, put in as body markup with each of its first 2000 bytes
// taken as one wide character, and loaded again; the test passes when every step returns.
TEST_P(BrokenPageTest, NeverStopsTheView) {
  HtmlPage page;
  page.Load(GetParam().bytes);
  page.LayOut(360);
  Canvas canvas(page, 360, 200);
  page.SetBodyHtml(std::wstring(GetParam().bytes.begin(),
                                GetParam().bytes.begin() + std::min<std::size_t>(GetParam().bytes.size(), 2000)));
  page.LayOut(360);
  page.Load(GetParam().bytes);
  page.LayOut(360);
  page.SelectAll();
  // Only the ten-thousand-deep page contains the word deep, and its text must come through whole.
  if (GetParam().bytes.find("deep") != std::string::npos) {
    EXPECT_EQ(page.SelectedText(), L"deep");
  }
  // Even the empty and headless pages keep a height of at least 16 px.
  EXPECT_GE(page.Height(), 16);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, BrokenPageTest,
    ::testing::Values(BrokenPage{"UnclosedTags", "<html><body><p><b><i><table><tr><td>cell<td><ul><li>item<div>"},
                      BrokenPage{"NestingTenThousandDeep", Deep(10000)},
                      BrokenPage{"InvalidBytes", std::string("<p>\xff\xfe\x81\x20\xa1\xa1 text \xc0\x80</p>")},
                      BrokenPage{"NoBody", "<html><head><title>t</title></head></html>"},
                      BrokenPage{"NothingAtAll", ""},
                      BrokenPage{"AMegabyteOfText", "<p>" + std::string(1 << 20, 'a') + "</p>"},
                      BrokenPage{"AMegabyteOfWords", std::string(1 << 20, ' ') + Utf8(std::wstring(20000, L'字'))},
                      BrokenPage{"AHundredThousandWordsThatNeverWrap", "<nobr>" + Repeat("word ", 100000) + "</nobr>"},
                      BrokenPage{"StrayCss", "<style>}{ a { color: ; } b:hover{;;} @media x { p{} </style><p>x"}),
    [](const ::testing::TestParamInfo<BrokenPage>& info) { return std::string(info.param.name); });

struct UrlRow {
  const wchar_t* reference;
  const wchar_t* expected;
};

// RFC 3986 section 5.4's examples against its base.
class ResolveUrlTest : public ::testing::TestWithParam<UrlRow> {};

TEST_P(ResolveUrlTest, FollowsTheStandardsExamples) {
  EXPECT_EQ(ResolveUrl(L"http://a/b/c/d;p?q", GetParam().reference), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rfc3986, ResolveUrlTest,
                         ::testing::Values(UrlRow{L"g", L"http://a/b/c/g"}, UrlRow{L"./g", L"http://a/b/c/g"},
                                           UrlRow{L"g/", L"http://a/b/c/g/"}, UrlRow{L"/g", L"http://a/g"},
                                           UrlRow{L"//g", L"http://g"}, UrlRow{L"?y", L"http://a/b/c/d;p?y"},
                                           UrlRow{L"g?y", L"http://a/b/c/g?y"}, UrlRow{L"#s", L"http://a/b/c/d;p?q#s"},
                                           UrlRow{L"g#s", L"http://a/b/c/g#s"}, UrlRow{L";x", L"http://a/b/c/;x"},
                                           UrlRow{L"", L"http://a/b/c/d;p?q"}, UrlRow{L".", L"http://a/b/c/"},
                                           UrlRow{L"..", L"http://a/b/"}, UrlRow{L"../g", L"http://a/b/g"},
                                           UrlRow{L"../..", L"http://a/"}, UrlRow{L"../../../g", L"http://a/g"},
                                           UrlRow{L"/./g", L"http://a/g"}, UrlRow{L"g.", L"http://a/b/c/g."},
                                           UrlRow{L"./../g", L"http://a/b/g"}, UrlRow{L"g;x=1/../y", L"http://a/b/c/y"},
                                           UrlRow{L"HTTP://Other/x", L"http://Other/x"}));

}  // namespace
}  // namespace albrix

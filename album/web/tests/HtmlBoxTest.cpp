// Pictures and frames in a page's layout: the boxes they get, the frameset's division of the
// view, and what is painted in those boxes, read back from memory bitmaps.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "HtmlPage.h"
#include "PageProbe.h"
#include "WebPicture.h"
#include "support/Files.h"

namespace albrix {
namespace {

// A 24-bit bitmap file of the given size, coloured by `colour`.
std::string BitmapFile(int width, int height, const std::function<COLORREF(int, int)>& colour) {
  const int stride = (width * 3 + 3) & ~3;
  const std::uint32_t bits = 54, size = bits + static_cast<std::uint32_t>(stride * height);
  std::string out(size, '\0');
  auto put = [&](std::size_t at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  out[0] = 'B', out[1] = 'M';
  put(2, size, 4);
  put(10, bits, 4);
  put(14, 40, 4);
  put(18, static_cast<std::uint32_t>(width), 4);
  put(22, static_cast<std::uint32_t>(height), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const COLORREF c = colour(x, y);
      const std::size_t at = bits + static_cast<std::size_t>((height - 1 - y) * stride + x * 3);
      out[at] = static_cast<char>(GetBValue(c)), out[at + 1] = static_cast<char>(GetGValue(c));
      out[at + 2] = static_cast<char>(GetRValue(c));
    }
  return out;
}

constexpr COLORREF kLeft = RGB(200, 40, 40), kRight = RGB(40, 40, 200);

// Left half one colour, right half another.
std::shared_ptr<const WebPicture> TwoColours(int width, int height) {
  return WebPicture::Decode(BitmapFile(width, height, [&](int x, int) { return x < width / 2 ? kLeft : kRight; }));
}

const PlacedBox* Find(const HtmlPage& page, const wchar_t* src) {
  for (const PlacedBox& box : page.Boxes())
    if (const std::wstring* s = box.node->Attribute("src"); s && *s == src) return &box;
  ADD_FAILURE() << "no box for a source";
  return nullptr;
}

RECT BoxOf(const HtmlPage& page, const wchar_t* src) {
  const PlacedBox* box = Find(page, src);
  return box ? box->rect : RECT{};
}

const HtmlNode* NodeOf(const HtmlPage& page, const wchar_t* src) {
  const PlacedBox* box = Find(page, src);
  return box ? box->node : nullptr;
}

bool Same(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

SIZE Size(const RECT& r) { return {r.right - r.left, r.bottom - r.top}; }

// The pixels of a page painted in `bounds` of a white bitmap.
class Painted {
 public:
  Painted(const HtmlPage& page, int width, int height, const RECT& bounds)
      : width_(width), pixels_(test::Drawn(width, height, [&](HDC dc) {
          PatBlt(dc, 0, 0, width, height, WHITENESS);
          page.Paint(dc, bounds, 0, nullptr);
        })) {}
  COLORREF At(int x, int y) const {
    const std::uint32_t v = pixels_[static_cast<std::size_t>(y * width_ + x)];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }
  // The box around the pixels darker than mid grey; empty when there are none.
  RECT Ink() const {
    RECT box{width_, 1 << 20, -1, -1};
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
      const COLORREF c = At(static_cast<int>(i % width_), static_cast<int>(i / width_));
      if (GetRValue(c) + GetGValue(c) + GetBValue(c) >= 3 * 128) continue;
      const LONG x = static_cast<LONG>(i % width_), y = static_cast<LONG>(i / width_);
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
    }
    return box.right < 0 ? RECT{} : box;
  }

 private:
  int width_;
  std::vector<std::uint32_t> pixels_;
};

// Pictures are decoded by a COM component.
class HtmlBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  void TearDown() override { CoUninitialize(); }
};

TEST_F(HtmlBoxTest, FramesetListsShareTheirLengthInWholePixels) {
  const struct {
    const wchar_t* list;
    int total;
    std::vector<int> tracks;
  } rows[] = {
      {L"100,*", 400, {100, 300}},          {L"25%,75%", 400, {100, 300}}, {L"*,2*", 300, {100, 200}},
      {L"100,100", 400, {200, 200}},        {L"300,300", 400, {200, 200}}, {nullptr, 400, {400}},
      {L"*,*,*", 100, {33, 34, 33}},        {L"nonsense", 50, {50}},       {L"0,*", 100, {0, 100}},
      {L"100,50%,*", 400, {100, 200, 100}},
      // No number is no length: "nan" or an infinity lists no track, and counts as one share.
      {L"nan,100", 400, {400}},             {L"nan*,*", 400, {200, 200}},  {L"inf,100", 400, {400}},
  };
  for (const auto& row : rows) {
    const std::wstring list = row.list ? row.list : L"";
    EXPECT_EQ(FrameTracks(row.list ? &list : nullptr, row.total), row.tracks) << (row.list ? "list" : "none");
  }
}

TEST_F(HtmlBoxTest, AFramesetDividesTheWholeViewAmongItsFramesNestedOnesIncluded) {
  HtmlPage page;
  page.Load(
      "<html><frameset rows='100,*'><frame src='a.htm'><frameset cols='50%,*'><frame src='b.htm'>"
      "<frame src='c.htm'></frameset></frameset></html>");
  page.LayOut(400, 300);
  ASSERT_EQ(page.Boxes().size(), 3u);
  EXPECT_TRUE(Same(page.Boxes()[0].rect, {0, 0, 400, 100}));
  EXPECT_TRUE(Same(page.Boxes()[1].rect, {0, 100, 200, 300}));
  EXPECT_TRUE(Same(page.Boxes()[2].rect, {200, 100, 400, 300}));
  page.LayOut(200, 200);
  EXPECT_TRUE(Same(page.Boxes()[2].rect, {100, 100, 200, 200}));
}

TEST_F(HtmlBoxTest, PicturesTakeTheirCssSizeThenTheirAttributesThenTheirOwnSize) {
  HtmlPage page;
  page.Load(
      "<body style='margin:0'><img src='a' width=80 height=60><img src='b' width=90 style='width:30px;height:10px'>"
      "<img src='c'><img src='d' width=40><iframe src='e'></iframe><iframe src='f' width=120 "
      "height=70></iframe></body>");
  page.LayOut(1000);
  EXPECT_EQ(Size(BoxOf(page, L"a")).cx, 80);
  EXPECT_EQ(Size(BoxOf(page, L"a")).cy, 60);
  EXPECT_EQ(Size(BoxOf(page, L"b")).cx, 30);
  EXPECT_EQ(Size(BoxOf(page, L"b")).cy, 10);
  EXPECT_EQ(Size(BoxOf(page, L"c")).cx, 24);  // not here yet: a small box
  EXPECT_EQ(Size(BoxOf(page, L"e")).cx, 300);
  EXPECT_EQ(Size(BoxOf(page, L"e")).cy, 150);
  EXPECT_EQ(Size(BoxOf(page, L"f")).cx, 120);
  EXPECT_EQ(Size(BoxOf(page, L"f")).cy, 70);
  const HtmlNode* a = NodeOf(page, L"a");
  const HtmlNode* b = NodeOf(page, L"b");
  const HtmlNode* c = NodeOf(page, L"c");
  const HtmlNode* d = NodeOf(page, L"d");
  ASSERT_TRUE(a && b && c && d);
  EXPECT_FALSE(page.SetPicture(a, TwoColours(8, 6)));  // both sides given: nothing moves
  EXPECT_FALSE(page.SetPicture(b, TwoColours(8, 6)));  // by the style as well
  EXPECT_TRUE(page.SetPicture(c, TwoColours(40, 30)));
  EXPECT_TRUE(page.SetPicture(d, TwoColours(20, 10)));
  page.LayOut(1000);
  EXPECT_EQ(Size(BoxOf(page, L"c")).cx, 40);
  EXPECT_EQ(Size(BoxOf(page, L"c")).cy, 30);
  EXPECT_EQ(Size(BoxOf(page, L"d")).cx, 40);  // in proportion
  EXPECT_EQ(Size(BoxOf(page, L"d")).cy, 20);
  // Boxes stand on the line's baseline, side by side.
  EXPECT_EQ(BoxOf(page, L"a").left, 0);
  EXPECT_EQ(BoxOf(page, L"b").left, 80);
  EXPECT_EQ(BoxOf(page, L"a").bottom, BoxOf(page, L"c").bottom);
}

TEST_F(HtmlBoxTest, ArrivedPicturesFillTheirBoxesAndMissingOnesShowTheirOutline) {
  HtmlPage page;
  page.Load("<body style='margin:0'><img src='shown' width=40 height=20><img src='missing' width=30 height=20></body>");
  page.LayOut(200);
  for (const PlacedBox& box : page.Boxes())
    page.SetPicture(box.node, *box.node->Attribute("src") == L"shown" ? TwoColours(4, 2) : nullptr);
  const RECT shown = BoxOf(page, L"shown"), missing = BoxOf(page, L"missing");
  Painted painted(page, 200, 100, {0, 0, 200, 100});
  // Stretched to its box: each half of the box in its colour.
  for (int y = shown.top; y < shown.bottom; ++y)
    for (int x = shown.left; x < shown.right; ++x)
      ASSERT_EQ(painted.At(x, y), x - shown.left < 20 ? kLeft : kRight) << x << "," << y;
  const COLORREF outline = painted.At(missing.left, missing.top);
  EXPECT_NE(outline, RGB(255, 255, 255));
  for (int x = missing.left; x < missing.right; ++x) {
    EXPECT_EQ(painted.At(x, missing.top), outline) << x;
    EXPECT_EQ(painted.At(x, missing.bottom - 1), outline) << x;
  }
  for (int y = missing.top; y < missing.bottom; ++y) {
    EXPECT_EQ(painted.At(missing.left, y), outline) << y;
    EXPECT_EQ(painted.At(missing.right - 1, y), outline) << y;
  }
  EXPECT_EQ(painted.At((missing.left + missing.right) / 2, (missing.top + missing.bottom) / 2), RGB(255, 255, 255));
}

TEST_F(HtmlBoxTest, APictureInATableCellWidensItsColumn) {
  HtmlPage page;
  page.Load(
      "<body style='margin:0'><table cellspacing=0 cellpadding=0><tr><td><img src='a' width=120 height=10></td>"
      "<td>字</td></tr></table></body>");
  page.LayOut(400);
  EXPECT_EQ(BoxOf(page, L"a").left, 0);
  EXPECT_EQ(Size(BoxOf(page, L"a")).cx, 120);
  const RECT ink = Painted(page, 400, 40, {0, 0, 400, 40}).Ink();  // the picture is not here: the text alone
  EXPECT_GE(ink.left, 120);
  EXPECT_LT(ink.left, 130);
}

// The build's PNG whose left half is green and right half transparent.
TEST_F(HtmlBoxTest, ThroughATransparentPictureTheBackgroundsBehindItShow) {
  HtmlPage page;
  page.Load(
      "<body style='margin:0;background:#FFFF00'><img src='a'><span style='background:#0000FF'><img src='b'></span>"
      "</body>");
  page.LayOut(200);
  const std::shared_ptr<const WebPicture> clear =
      WebPicture::Decode(test::ReadBytes(test::ExeFolder() + L"test-web\\clear.png"));
  ASSERT_TRUE(clear) << "the build makes the test pictures";
  EXPECT_TRUE(page.SetPicture(NodeOf(page, L"a"), clear));
  EXPECT_TRUE(page.SetPicture(NodeOf(page, L"b"), clear));
  page.LayOut(200);
  const RECT a = BoxOf(page, L"a"), b = BoxOf(page, L"b");
  ASSERT_EQ(Size(a).cx, 20);
  Painted painted(page, 200, 60, {0, 0, 200, 60});
  EXPECT_EQ(painted.At(a.left + 5, a.top + 10), RGB(0, 160, 0));
  EXPECT_EQ(painted.At(a.left + 15, a.top + 10), RGB(255, 255, 0));
  EXPECT_EQ(painted.At(b.left + 5, b.top + 10), RGB(0, 160, 0));
  EXPECT_EQ(painted.At(b.left + 15, b.top + 10), RGB(0, 0, 255));
}

// A transparent picture is blended only where the context's clip lets it show: there, pixel
// for pixel, as when it is drawn whole (stretched five times, and shrunk).
TEST_F(HtmlBoxTest, ATransparentPictureDrawnWithinAClipShowsThereWhatItShowsWhole) {
  const std::shared_ptr<const WebPicture> clear =
      WebPicture::Decode(test::ReadBytes(test::ExeFolder() + L"test-web\\clear.png"));
  ASSERT_TRUE(clear) << "the build makes the test pictures";
  for (const RECT box : {RECT{3, 4, 103, 104}, RECT{10, 10, 17, 19}}) {
    auto draw = [&](const RECT* clip) {
      return test::Drawn(120, 120, [&](HDC dc) {
        PatBlt(dc, 0, 0, 120, 120, WHITENESS);
        if (clip) IntersectClipRect(dc, clip->left, clip->top, clip->right, clip->bottom);
        clear->Draw(dc, box);
      });
    };
    const RECT clip{box.left + 2, box.top + 3, (box.left + box.right) / 2 + 1, box.bottom - 1};
    const std::vector<std::uint32_t> whole = draw(nullptr), part = draw(&clip);
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 120; ++x) {
        const bool inside = PtInRect(&clip, POINT{x, y}) != FALSE;
        ASSERT_EQ(part[y * 120 + x] & 0xFFFFFF, inside ? whole[y * 120 + x] & 0xFFFFFF : 0xFFFFFFu) << x << "," << y;
      }
  }
}

// The size of a picture is read from its header without decoding it, for each kind the view
// shows; other bytes have none.
TEST_F(HtmlBoxTest, APicturesHeaderGivesItsSizeForEachKind) {
  const struct {
    std::string bytes;
    SIZE size;
  } rows[] = {
      {test::ReadBytes(test::ExeFolder() + L"test-web\\stamp.jpg"), {40, 30}},
      {test::ReadBytes(test::ExeFolder() + L"test-web\\stamp.gif"), {60, 40}},
      {test::ReadBytes(test::ExeFolder() + L"test-web\\stamp.png"), {36, 24}},
      {test::ReadBytes(test::ExeFolder() + L"test-web\\large.png"), {4096, 4096}},
      {BitmapFile(7, 5, [](int, int) { return kLeft; }), {7, 5}},
      {"<html>no picture</html>", {0, 0}},
      {"\xFF\xD8\xFF", {0, 0}},  // a JPEG cut before its frame
  };
  for (const auto& row : rows) {
    const SIZE size = WebPicture::HeaderSize(row.bytes);
    EXPECT_EQ(size.cx, row.size.cx) << row.bytes.size();
    EXPECT_EQ(size.cy, row.size.cy) << row.bytes.size();
    if (row.size.cx == 0) continue;
    const std::unique_ptr<WebPicture> decoded = WebPicture::Decode(row.bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Size().cx, size.cx);
    EXPECT_EQ(decoded->Size().cy, size.cy);
  }
}

// A page painted into a rectangle away from the context's origin stays inside it, text
// and pictures alike (frames are painted so).
TEST_F(HtmlBoxTest, APagePaintedAwayFromTheOriginKeepsEverythingInItsRectangle) {
  HtmlPage page;
  page.Load("<body style='margin:0'><b>文字</b><img src='p' width=10 height=10></body>");
  page.LayOut(100, 50);
  page.SetPicture(page.Boxes().at(0).node, TwoColours(2, 2));
  const RECT bounds{150, 40, 250, 90};
  Painted painted(page, 300, 100, bounds);
  const RECT ink = painted.Ink();
  EXPECT_GE(ink.left, bounds.left);
  EXPECT_LT(ink.left, bounds.left + 4);
  EXPECT_GE(ink.top, bounds.top);
  const RECT box = BoxOf(page, L"p");
  EXPECT_EQ(painted.At(bounds.left + box.left, bounds.top + box.top), kLeft);
}

// A picture or frame made a block stands alone between the lines before and after it, and is
// drawn like any other.
TEST_F(HtmlBoxTest, PicturesAndFramesMadeBlocksTakeBoxesOfTheirOwnAndAreDrawn) {
  HtmlPage page;
  page.Load(
      "<html><head><style>body{margin:0; line-height:20px} .b{display:block}</style></head><body>above"
      "<img src='a' style='display:block' width=40 height=30>between<img class=b src='c'>"
      "<iframe src='f' style='display:block; margin-left:10px' width=50 height=25></iframe>below</body></html>");
  page.LayOut(300);
  EXPECT_TRUE(Same(BoxOf(page, L"a"), {0, 20, 40, 50}));
  EXPECT_TRUE(Same(BoxOf(page, L"c"), {0, 70, 24, 94}));  // not here yet: a small box
  EXPECT_TRUE(Same(BoxOf(page, L"f"), {10, 94, 60, 119}));
  EXPECT_EQ(page.Height(), 139);
  ASSERT_TRUE(NodeOf(page, L"a") && NodeOf(page, L"c"));
  EXPECT_FALSE(page.SetPicture(NodeOf(page, L"a"), TwoColours(4, 2)));
  EXPECT_TRUE(page.SetPicture(NodeOf(page, L"c"), TwoColours(30, 10)));
  page.LayOut(300);
  EXPECT_TRUE(Same(BoxOf(page, L"c"), {0, 70, 30, 80}));
  EXPECT_TRUE(Same(BoxOf(page, L"f"), {10, 80, 60, 105}));
  const Painted painted(page, 300, 140, {0, 0, 300, 140});
  for (const wchar_t* src : {L"a", L"c"}) {
    const RECT box = BoxOf(page, src);
    EXPECT_EQ(painted.At(box.left + 1, box.top + 1), kLeft);
    EXPECT_EQ(painted.At(box.right - 2, box.bottom - 2), kRight);
  }
}

struct ExtremeRow {
  const char* name;
  std::string body;
  SIZE picture;  // of the page's picture 'p', when it has one
};

class ExtremeValueTest : public HtmlBoxTest, public ::testing::WithParamInterface<ExtremeRow> {};

// Lengths beyond any screen are taken as the longest the view knows, "nan" as no number:
// every box keeps a size from none to the longest and a place on the page, in document
// order, and the page a height within its bounds.
TEST_P(ExtremeValueTest, KeepsEveryLengthWithinItsBounds) {
  HtmlPage page;
  page.Load("<html><body style='margin:0'>" + GetParam().body +
            "<p><img src='end' width=10 height=10>end</p></body></html>");
  page.LayOut(400, 300);
  if (GetParam().picture.cx) {
    ASSERT_TRUE(NodeOf(page, L"p"));
    const SIZE n = GetParam().picture;
    page.SetPicture(NodeOf(page, L"p"), TwoColours(n.cx, n.cy));
    page.LayOut(400, 300);
  }
  EXPECT_GT(page.Height(), 0);
  EXPECT_LE(page.Height(), 1 << 30);
  ASSERT_FALSE(page.Boxes().empty());
  const RECT end = page.Boxes().back().rect;
  for (const PlacedBox& box : page.Boxes()) {
    const SIZE size = Size(box.rect);
    EXPECT_GE(size.cx, 0);
    EXPECT_LE(size.cx, kLongest);
    EXPECT_GE(size.cy, 0);
    EXPECT_LE(size.cy, kLongest);
    EXPECT_GE(box.rect.left, 0);
    EXPECT_GE(box.rect.top, 0);
    EXPECT_LE(box.rect.bottom, end.bottom);
  }
  EXPECT_LE(end.bottom, page.Height());
  page.SelectAll();
  EXPECT_NE(page.SelectedText().find(L"end"), std::wstring::npos);
  Painted(page, 400, 300, {0, 0, 400, 300});  // and painted
}

std::string Repeated(const std::string& item, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += item;
  return out;
}

// A table of two cells, a picture in the second.
std::string Cells(const std::string& table) {
  return "<table " + table + "><tr><td>a</td><td><img src='q' width=10 height=10></td></tr></table>";
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ExtremeValueTest,
    ::testing::Values(
        ExtremeRow{"PictureHeightOfAMillionOnAWidePicture", "<img src='p' height=1000000>", {4096, 1}},
        ExtremeRow{"PictureWidthOfAMillionOnATallPicture", "<img src='p' width=1000000>", {1, 4096}},
        ExtremeRow{"PictureSidesBeyondAnyInteger", "<img src='p' width=99999999999999 height=99999999999999>", {2, 2}},
        ExtremeRow{"PictureCssSidesOf1e30", "<img src='p' style='width:1e30px; height:1e30px'>", {2, 2}},
        ExtremeRow{"FrameSidesBeyondAnyInteger", "<iframe src='f' width=4294967296 height=2147483647></iframe>", {}},
        ExtremeRow{"CellSpacingOfIntMax", Cells("cellspacing=2147483647"), {}},
        ExtremeRow{"CellPaddingAndBorderOfIntMax", Cells("cellpadding=2147483647 border=2147483647"), {}},
        ExtremeRow{"TableWidthOfIntMaxPercent", Cells("width=2147483647%"), {}},
        ExtremeRow{"CellSpacingOfIntMaxInAThousandColumns",
                   "<table cellspacing=2147483647><tr>" + Repeated("<td>x</td>", 1000) +
                       "<td><img src='q' width=10 height=10></td></tr></table>",
                   {}},
        ExtremeRow{"MarginsOf1e30", "<div style='margin:1e30px'><img src='q' width=10 height=10></div>", {}},
        ExtremeRow{"MarginsOfNan", "<div style='margin-top:nan; margin-left:nanpx'><img src='q' width=10 height=10></div>",
                   {}},
        ExtremeRow{"LineHeightOf1e30",
                   "<p style='line-height:1e30'><img src='q' width=10 height=10></p>"
                   "<p style='line-height:1e30px'><img src='r' width=10 height=10></p>",
                   {}},
        ExtremeRow{"LineHeightOfAnInfinity", "<p style='line-height:1e999'><img src='q' width=10 height=10></p>", {}},
        ExtremeRow{"SeventyThousandTallMargins", Repeated("<p style='margin-top:32767px'></p>", 70000), {}}),
    [](const ::testing::TestParamInfo<ExtremeRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace albrix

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

}  // namespace
}  // namespace albrix

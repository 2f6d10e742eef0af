// What a page brings beside its markup, against the suite's HTTP server: pictures drawn at
// their boxes (the build makes a JPEG, a GIF and a PNG of four coloured quarters each), and
// frames, each a document of its own drawn in its rectangle, with links aimed at them.
#include <cstdint>
#include <cstdlib>

#include "../../../controls/base/activex/tests/GuiObjectCount.h"
#include "PageProbe.h"
#include "WebPicture.h"
#include "WebViewHost.h"
#include "support/RealInput.h"

namespace albrix::test {
namespace {

using Strings = std::vector<std::wstring>;
constexpr int kWidth = 400, kHeight = 300;  // the view's size on the form
constexpr COLORREF kWhite = RGB(255, 255, 255), kOutline = RGB(160, 160, 160);

// The view's page as a printout of it shows it.
class Shown {
 public:
  explicit Shown(IDispatch* view) : pixels_(ViewPixels(view, kWidth, kHeight)) {}
  COLORREF At(int x, int y) const {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return CLR_INVALID;
    const std::uint32_t p = pixels_[static_cast<std::size_t>(y * kWidth + x)];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  // The first pixel (row by row) within `tolerance` of the colour in each channel.
  bool Find(COLORREF colour, POINT& at, int tolerance = 0) const {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (Near(At(x, y), colour, tolerance)) return at = {x, y}, true;
    return false;
  }
  // The box around every pixel of the colour; empty when there is none.
  RECT Extent(COLORREF colour) const {
    RECT box{kWidth, kHeight, -1, -1};
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (At(x, y) == colour)
          box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                 std::max<LONG>(box.bottom, y + 1)};
    return box.right < 0 ? RECT{} : box;
  }
  static bool Near(COLORREF a, COLORREF b, int tolerance) {
    return a != CLR_INVALID && std::abs(GetRValue(a) - GetRValue(b)) <= tolerance &&
           std::abs(GetGValue(a) - GetGValue(b)) <= tolerance && std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
  }

 private:
  std::vector<std::uint32_t> pixels_;
};

// A picture of the build: its file, natural size and quarters' colours (top left, top
// right, bottom left, bottom right).
struct TestPicture {
  const wchar_t* file;
  SIZE natural;
  COLORREF quarters[4];
  int tolerance;  // the JPEG's colours come back near, not exact
};

const TestPicture kJpeg{
    L"stamp.jpg", {40, 30}, {RGB(200, 30, 30), RGB(30, 200, 30), RGB(30, 30, 200), RGB(200, 200, 30)}, 40};
const TestPicture kGif{L"stamp.gif", {60, 40}, {RGB(255, 0, 255), RGB(0, 255, 255), RGB(128, 0, 0), RGB(0, 0, 128)}, 0};
const TestPicture kPng{
    L"stamp.png", {36, 24}, {RGB(255, 128, 0), RGB(0, 128, 255), RGB(128, 255, 0), RGB(255, 0, 128)}, 0};

class WebViewContent : public WebViewHost {
 protected:
  void SetUp() override {
    WebViewHost::SetUp();
    logStart_ = RequestLog().size();
  }

  // Serves a file of the build's test pictures; its name relative to the server's root.
  std::wstring ServePicture(const TestPicture& picture, std::string& bytes) {
    bytes = ReadBytes(ExeFolder() + L"test-web\\" + picture.file);
    EXPECT_FALSE(bytes.empty()) << "the build makes the test pictures";
    const std::wstring name(picture.file);
    return Relative(Serve(bytes, std::string(name.begin() + name.find(L'.'), name.end())));
  }
  std::wstring Relative(const std::wstring& url) const { return url.substr(server_.size()); }
  std::string Narrow(const std::wstring& text) const { return std::string(text.begin(), text.end()); }

  // The server's log of the requests it answered, one line each.
  static std::string RequestLog() { return ReadBytes(ExeFolder() + L"test-http\\requests"); }
  // How many requests the server answered for a name since the test began.
  int Requests(const std::wstring& name) const {
    std::string log = RequestLog();
    log.erase(0, std::min(logStart_, log.size()));
    const std::string line = "/" + Narrow(name) + " ";
    int n = 0;
    for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
      n += at == 0 || log[at - 1] == '\n';
    return n;
  }

  // A picture's box, found by its top left quarter's colour, is `size` and shows each quarter.
  void ExpectShown(const Shown& shown, const TestPicture& picture, SIZE size) {
    POINT at{};
    ASSERT_TRUE(shown.Find(picture.quarters[0], at, picture.tolerance)) << "no picture from " << Narrow(picture.file);
    for (int q = 0; q < 4; ++q) {
      const int x = at.x + size.cx / 4 + (q % 2) * size.cx / 2, y = at.y + size.cy / 4 + (q / 2) * size.cy / 2;
      EXPECT_TRUE(Shown::Near(shown.At(x, y), picture.quarters[q], picture.tolerance))
          << Narrow(picture.file) << " quarter " << q << " at " << x << "," << y;
    }
    const COLORREF last = picture.quarters[3];
    EXPECT_TRUE(Shown::Near(shown.At(at.x + size.cx - 1, at.y + size.cy - 1), last, picture.tolerance))
        << Narrow(picture.file);
    EXPECT_FALSE(Shown::Near(shown.At(at.x + size.cx, at.y + size.cy - 1), last, picture.tolerance))
        << Narrow(picture.file) << " is wider than its box";
    EXPECT_FALSE(Shown::Near(shown.At(at.x + size.cx - 1, at.y + size.cy), last, picture.tolerance))
        << Narrow(picture.file) << " is taller than its box";
  }

  void ExpectDecoded(const Shown& shown, const TestPicture& picture, const std::string& bytes, SIZE size) {
    POINT at{};
    ASSERT_TRUE(shown.Find(picture.quarters[0], at, picture.tolerance));
    const std::shared_ptr<const WebPicture> decoded = WebPicture::Decode(bytes);
    ASSERT_TRUE(decoded) << Narrow(picture.file);
    const std::vector<std::uint32_t> expected = Drawn(size.cx, size.cy, [&](HDC dc) {
      decoded->Draw(dc, {0, 0, size.cx, size.cy});
    });
    for (int y = 0; y < size.cy; ++y)
      for (int x = 0; x < size.cx; ++x) {
        const std::uint32_t p = expected[static_cast<std::size_t>(y * size.cx + x)];
        ASSERT_EQ(shown.At(at.x + x, at.y + y), RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF))
            << Narrow(picture.file) << " at " << x << "," << y;
      }
  }

  // A click of the left button at a point of the view's client area, made through the display
  // as a user's (the pointer rests on the point first). The caller waits for what it does.
  void Click(HWND view, POINT at) {
    ClientToScreen(view, &at);
    ASSERT_TRUE(StartXdotool(L"mousemove " + std::to_wstring(at.x) + L" " + std::to_wstring(at.y) +
                             L" sleep 0.3 click 1"))
        << "xdotool is installed by the set-up";
  }
  // Clicks the centre of what is drawn in a colour.
  void ClickColour(COLORREF colour) {
    const RECT link = Shown(A()).Extent(colour);
    ASSERT_LT(link.left, link.right) << "the link is not shown";
    Click(WindowA(), {(link.left + link.right) / 2, (link.top + link.bottom) / 2});
  }

  std::size_t Count(const std::wstring& event) const {
    const Strings events = Events(L"webA");
    return static_cast<std::size_t>(std::count(events.begin(), events.end(), event));
  }

 private:
  std::size_t logStart_ = 0;  // the server serves every test of the run
};

TEST_F(WebViewContent, PicturesAreFetchedOnceAndDrawnAtTheirBoxesAndAMissingOneShowsItsOutline) {
  std::string jpeg, gif, png;
  const std::wstring jpegName = ServePicture(kJpeg, jpeg), gifName = ServePicture(kGif, gif),
                     pngName = ServePicture(kPng, png);
  const std::wstring missingName = L"web-no-such-picture-" + Relative(Serve("x", ".txt")) + L".png";
  const std::wstring page =
      Serve("<html><body style='margin:0'><img src='" + Narrow(jpegName) + "' width=80 height=60> <img src='" +
            Narrow(gifName) + "' width=30 height=20><br><img src='" + Narrow(pngName) + "'> <img src='" +
            Narrow(missingName) + "' width=30 height=30></body></html>");
  NavigateAndWait(A(), L"webA", server_ + Relative(page));
  EXPECT_EQ(Count(L"DocumentComplete " + page), 1u);
  // The pictures come after the page: each paints its box as it arrives.
  PumpUntil([&] {
    const Shown shown(A());
    POINT at;
    return shown.Find(kJpeg.quarters[0], at, kJpeg.tolerance) && shown.Find(kGif.quarters[0], at) &&
           shown.Find(kPng.quarters[0], at) && shown.Find(kOutline, at);
  });
  const Shown shown(A());
  ExpectShown(shown, kJpeg, {80, 60});
  ExpectShown(shown, kGif, {30, 20});
  ExpectShown(shown, kPng, kPng.natural);
  // Each box holds the decoded picture drawn at the box's size, pixel for pixel.
  ExpectDecoded(shown, kJpeg, jpeg, {80, 60});
  ExpectDecoded(shown, kGif, gif, {30, 20});
  ExpectDecoded(shown, kPng, png, kPng.natural);
  POINT at{};
  // The missing one keeps its 30 x 30 box and shows its outline.
  ASSERT_TRUE(shown.Find(kOutline, at));
  for (const POINT corner : {POINT{29, 0}, POINT{0, 29}, POINT{29, 29}, POINT{15, 0}, POINT{0, 15}})
    EXPECT_EQ(shown.At(at.x + corner.x, at.y + corner.y), kOutline) << corner.x << "," << corner.y;
  EXPECT_EQ(shown.At(at.x + 15, at.y + 15), kWhite);
  EXPECT_NE(shown.At(at.x + 30, at.y), kOutline);
  for (const std::wstring& name : {jpegName, gifName, pngName, missingName})
    EXPECT_EQ(Requests(name), 1) << Narrow(name);
}

TEST_F(WebViewContent, EachFrameOfAFramesetShowsItsOwnDocumentAndALinkLoadsInTheFrameItsTargetNames) {
  const std::wstring right3 = Relative(Serve("<html><body style='margin:0;color:#808000'>第三页</body></html>"));
  const std::wstring right2 =
      Relative(Serve("<html><body style='margin:0;color:#008000'>新的右边<p><a style='color:#00FFFF' href='" +
                     Narrow(right3) + "'>再换</a></p></body></html>"));
  const std::wstring left =
      Relative(Serve("<html><body style='margin:0;color:#FF0000'><p>左边的字</p><p><a style='color:#FF00FF' href='" +
                     Narrow(right2) + "' target='right'>换右边</a></p></body></html>"));
  const std::wstring right = Relative(Serve("<html><body style='margin:0;color:#0000FF'>右边的字</body></html>"));
  const std::wstring frames = Serve("<html><frameset cols='150,*'><frame name='left' src='" + Narrow(left) +
                                    "'><frame name='right' src='" + Narrow(right) + "'></frameset></html>");
  NavigateAndWait(A(), L"webA", frames);
  PumpUntilDone(L"webA", 3);  // the page and its two frames
  for (const std::wstring& url : {frames, server_ + left, server_ + right}) {
    EXPECT_EQ(Count(L"BeforeNavigate2 " + url), 1u);
    EXPECT_EQ(Count(L"DocumentComplete " + url), 1u);
  }
  const Shown before(A());
  const RECT red = before.Extent(RGB(255, 0, 0)), blue = before.Extent(RGB(0, 0, 255));
  ASSERT_LT(red.left, red.right) << "the left frame's text is not drawn";
  ASSERT_LT(blue.left, blue.right) << "the right frame's text is not drawn";
  EXPECT_LT(red.right, 150);
  EXPECT_GE(blue.left, 150);
  events_.clear();
  ClickColour(RGB(255, 0, 255));
  PumpUntilDone(L"webA");
  EXPECT_GE(Count(L"StatusTextChange " + server_ + right2), 1u);  // the pointer on the link says where it goes
  EXPECT_EQ(Count(L"StatusTextChange "), 0u) << "the hovered link's frame kept its page";
  EXPECT_EQ(Count(L"BeforeNavigate2 " + server_ + right2), 1u);
  EXPECT_EQ(Count(L"DocumentComplete " + server_ + right2), 1u);
  const Shown after(A());
  const RECT green = after.Extent(RGB(0, 128, 0));
  ASSERT_LT(green.left, green.right) << "the new page is not drawn in the right frame";
  EXPECT_GE(green.left, 150);
  EXPECT_EQ(after.Extent(RGB(0, 0, 255)).right, 0) << "the old right page is still drawn";
  const RECT stillRed = after.Extent(RGB(255, 0, 0));
  EXPECT_TRUE(EqualRect(&red, &stillRed)) << "the left frame changed";
  // A link without a target loads in its own frame; the link under the pointer goes with it.
  events_.clear();
  ClickColour(RGB(0, 255, 255));
  PumpUntilDone(L"webA");
  EXPECT_GE(Count(L"StatusTextChange "), 1u);
  EXPECT_EQ(Count(L"DocumentComplete " + server_ + right3), 1u);
  const Shown last(A());
  const RECT olive = last.Extent(RGB(128, 128, 0)), lastRed = last.Extent(RGB(255, 0, 0));
  ASSERT_LT(olive.left, olive.right) << "the third page is not drawn in the right frame";
  EXPECT_GE(olive.left, 150);
  EXPECT_TRUE(EqualRect(&red, &lastRed)) << "the left frame changed";
}

TEST_F(WebViewContent, AnInlineFrameShowsItsDocumentInItsBoxAndALinkOfThePageCanAimAtIt) {
  const std::wstring second =
      Relative(Serve("<html><body style='margin:0;color:#008000;background:#00FFFF'>第二页</body></html>"));
  const std::wstring first = Relative(Serve("<html><body style='margin:0;color:#0000FF;background:#FFFF00'>" +
                                            std::string(40, 'W') + "</body></html>"));
  const std::wstring page =
      Serve("<html><body style='margin:0'><p style='color:#FF0000'>上面的字</p><iframe name='inner' src='" +
            Narrow(first) + "' width=200 height=100></iframe><p><a style='color:#FF00FF' href='" + Narrow(second) +
            "' target='inner'>换</a></p></body></html>");
  NavigateAndWait(A(), L"webA", page);
  PumpUntilDone(L"webA", 2);
  const Shown before(A());
  const RECT above = before.Extent(RGB(255, 0, 0)), box = before.Extent(RGB(255, 255, 0));
  const RECT text = before.Extent(RGB(0, 0, 255));
  // The frame's page fills its 200 x 100 box below the text before it.
  EXPECT_EQ(box.right - box.left, 200);
  EXPECT_EQ(box.bottom - box.top, 100);
  EXPECT_GE(box.top, above.bottom);
  // Forty letters are wider than the frame: its text wraps inside the box.
  ASSERT_LT(text.left, text.right) << "the inline frame's text is not drawn";
  RECT within;
  EXPECT_TRUE(IntersectRect(&within, &text, &box) && EqualRect(&within, &text));
  EXPECT_GT(text.bottom - text.top, 20);
  events_.clear();
  ClickColour(RGB(255, 0, 255));
  PumpUntilDone(L"webA");
  EXPECT_EQ(Count(L"BeforeNavigate2 " + server_ + second), 1u);
  const Shown after(A());
  const RECT newBox = after.Extent(RGB(0, 255, 255)), green = after.Extent(RGB(0, 128, 0));
  EXPECT_TRUE(EqualRect(&box, &newBox)) << "the new page is not in the frame's box";
  ASSERT_LT(green.left, green.right) << "the frame's new page is not drawn";
  EXPECT_TRUE(IntersectRect(&within, &green, &box) && EqualRect(&within, &green));
  EXPECT_EQ(after.Extent(RGB(0, 0, 255)).right, 0);
  const RECT stillAbove = after.Extent(RGB(255, 0, 0));
  EXPECT_TRUE(EqualRect(&above, &stillAbove)) << "the page itself changed";
}

// A picture and an inline frame made blocks by the page's style are fetched like the others
// and drawn in boxes of their own, one under the other.
TEST_F(WebViewContent, APictureAndAFrameMadeBlocksByCssAreFetchedAndDrawn) {
  std::string gif;
  const std::wstring gifName = ServePicture(kGif, gif);
  const std::wstring inner = Relative(Serve("<html><body style='background:#FFFF00'></body></html>"));
  const std::wstring page =
      Serve("<html><head><style>iframe{display:block}</style></head><body style='margin:0'>上面<img src='" +
            Narrow(gifName) + "' style='display:block'><iframe src='" + Narrow(inner) +
            "' width=100 height=50></iframe></body></html>");
  NavigateAndWait(A(), L"webA", page);
  POINT at{};
  PumpUntil([&] {
    const Shown shown(A());
    return shown.Find(kGif.quarters[0], at) && shown.Find(RGB(255, 255, 0), at);
  });
  const Shown shown(A());
  ExpectShown(shown, kGif, kGif.natural);
  ASSERT_TRUE(shown.Find(kGif.quarters[0], at));
  EXPECT_EQ(at.x, 0);
  const RECT frame = shown.Extent(RGB(255, 255, 0));
  EXPECT_EQ(frame.left, 0);
  EXPECT_EQ(frame.top, at.y + kGif.natural.cy);
  EXPECT_EQ(frame.right, 100);
  EXPECT_EQ(frame.bottom - frame.top, 50);
  EXPECT_EQ(Requests(gifName), 1);
  EXPECT_EQ(Requests(inner), 1);
}

// Frames divide the view's height too: a lower view lays them out again.
TEST_F(WebViewContent, AFramesetFollowsTheViewsHeight) {
  const std::wstring top = Relative(Serve("<html><body style='background:#FFFF00'></body></html>"));
  const std::wstring bottom = Relative(Serve("<html><body style='background:#00FFFF'></body></html>"));
  const std::wstring frames = Serve("<html><frameset rows='50%,*'><frame src='" + Narrow(top) + "'><frame src='" +
                                    Narrow(bottom) + "'></frameset></html>");
  NavigateAndWait(A(), L"webA", frames);
  PumpUntilDone(L"webA", 3);
  RECT yellow = Shown(A()).Extent(RGB(255, 255, 0)), cyan = Shown(A()).Extent(RGB(0, 255, 255));
  EXPECT_EQ(yellow.bottom - yellow.top, kHeight / 2);
  EXPECT_EQ(cyan.top, kHeight / 2);
  View(L"webA").SetHeight(200);
  yellow = Shown(A()).Extent(RGB(255, 255, 0));
  cyan = Shown(A()).Extent(RGB(0, 255, 255));
  EXPECT_EQ(yellow.bottom - yellow.top, 100);
  EXPECT_EQ(cyan.top, 100);
  EXPECT_EQ(cyan.bottom, 200);
}

// A picture or a frame whose answer breaks off halfway shows nothing of it: the picture its
// outline, the frame an empty document after its error.
TEST_F(WebViewContent, APictureOrAFrameWhoseAnswerBreaksOffShowsNothingOfIt) {
  std::string jpeg;
  const std::wstring name = ServePicture(kJpeg, jpeg);
  const std::wstring inner =
      Relative(Serve("<html><body style='background:#00FFFF'>" + std::string(4000, 'x') + "</body></html>"));
  const std::wstring broken = server_ + L"special/halfway/" + inner;
  const std::wstring page =
      Serve("<html><body style='margin:0'><img src='special/halfway/" + Narrow(name) +
            "' width=40 height=30><iframe src='special/halfway/" + Narrow(inner) + "'></iframe></body></html>");
  NavigateAndWait(A(), L"webA", page);
  PumpUntilDone(L"webA", 2);
  EXPECT_EQ(Count(L"NavigateError " + broken + L" -2146697208"), 1u);  // INET_E_DOWNLOAD_FAILURE
  EXPECT_EQ(Count(L"DocumentComplete " + broken), 0u);
  PumpUntil([&] { return Shown(A()).Extent(kOutline).right > 0; });
  const Shown shown(A());
  const RECT outline = shown.Extent(kOutline);
  EXPECT_EQ(outline.right - outline.left, 40);
  EXPECT_EQ(outline.bottom - outline.top, 30);
  EXPECT_EQ(shown.At((outline.left + outline.right) / 2, (outline.top + outline.bottom) / 2), kWhite);
  EXPECT_EQ(shown.Extent(RGB(0, 255, 255)).right, 0) << "the frame shows the broken page";
}

// Frames with nothing to fetch ("javascript:" addresses, none at all) show an empty document
// and report no error: a failed frame would hide its host's whole pane.
TEST_F(WebViewContent, FramesWithoutAnAddressToFetchStartEmptyWithoutAnError) {
  const std::wstring page = Serve(
      "<html><body><iframe src='javascript:false'></iframe><iframe></iframe><iframe src='about:<b>x</b>'></iframe>"
      "</body></html>");
  NavigateAndWait(A(), L"webA", page);
  PumpUntilDone(L"webA", 1 + 3);
  EXPECT_EQ(Count(L"DocumentComplete about:blank"), 2u);
  EXPECT_EQ(Count(L"DocumentComplete about:<b>x</b>"), 1u);
  for (const std::wstring& event : Events(L"webA")) EXPECT_NE(event.find(L"NavigateError"), 0u) << Narrow(event);
}

// A frame's document goes the way the view's own does: an about: page and a fetched one each
// report progress before they complete, from the message loop after their page's, and a META
// refresh in a frame loads its target in that frame.
TEST_F(WebViewContent, AFramesDocumentReportsProgressAndFollowsItsRefreshLikeTheViewsOwn) {
  const std::wstring target = Serve("<html><body style='background:#00FFFF'></body></html>");
  const std::wstring refreshing = Serve("<html><head><meta http-equiv=refresh content='0; url=" +
                                        Narrow(Relative(target)) + "'></head><body></body></html>");
  auto loads = [](const std::wstring& url) {
    return Strings{L"BeforeNavigate2 " + url, L"ProgressChange +", L"NavigateComplete2 " + url,
                   L"DocumentComplete " + url, L"ProgressChange -1", L"ProgressChange 0 0"};
  };
  const struct {
    std::wstring frame;
    std::vector<std::wstring> documents;  // the frame's, in order
  } rows[] = {{L"about:<b>x</b>", {L"about:<b>x</b>"}}, {Relative(refreshing), {refreshing, target}}};
  for (const auto& row : rows) {
    const std::wstring page = Serve("<html><body style='margin:0'><iframe src='" + Narrow(row.frame) +
                                    "' width=100 height=50></iframe></body></html>");
    events_.clear();
    Navigate(A(), page);
    PumpUntilDone(L"webA", 1 + row.documents.size());
    Strings expected = loads(page);
    for (const std::wstring& document : row.documents) {
      const Strings more = loads(document);
      expected.insert(expected.end(), more.begin(), more.end());
    }
    EXPECT_EQ(Events(L"webA"), expected) << Narrow(row.frame);
  }
  const RECT cyan = Shown(A()).Extent(RGB(0, 255, 255));
  EXPECT_EQ(cyan.right - cyan.left, 100) << "the refresh's target is not in the frame";
}

// A handler of the StatusTextChange that a frame's new page raises (the link under the pointer
// went with the old one) replaces the whole page: the frame is gone, and so is its new document.
TEST_F(WebViewContent, AFrameTakenAwayByAStatusTextChangeHandlerRaisesNoDocumentComplete) {
  const std::wstring second = Serve("<html><body>second</body></html>");
  const std::wstring first = Relative(Serve("<html><body style='margin:0'><a style='color:#FF00FF' href='" +
                                            Narrow(Relative(second)) + "'>LINKLINK</a></body></html>"));
  NavigateAndWait(A(), L"webA", Serve("<html><body style='margin:0'><iframe src='" + Narrow(first) +
                                      "' width=200 height=100></iframe></body></html>"));
  PumpUntilDone(L"webA", 2);
  const RECT link = Shown(A()).Extent(RGB(255, 0, 255));
  ASSERT_LT(link.left, link.right) << "the frame's link is not shown";
  bool replaced = false;
  onEvent = [&](const wchar_t*, PartEvent& e) {
    if (e.name == L"StatusTextChange" && Str(e.Arg(0)).empty() && !replaced) {
      replaced = true;
      EXPECT_EQ(S_OK, Call(Body(A()).get(), kInnerHtml, DISPATCH_PROPERTYPUT, {Bstr(L"<p>replaced</p>")}));
    }
  };
  const LPARAM at = MAKELPARAM((link.left + link.right) / 2, (link.top + link.bottom) / 2);
  SendMessageW(WindowA(), WM_MOUSEMOVE, 0, at);
  SendMessageW(WindowA(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(WindowA(), WM_LBUTTONUP, 0, at);
  PumpUntil([&] { return replaced; });
  EXPECT_EQ(Count(L"BeforeNavigate2 " + second), 1u);
  EXPECT_EQ(Count(L"DocumentComplete " + second), 0u);
  EXPECT_EQ(GetText(Body(A()).get(), kInnerHtml), L"<p>replaced</p>");
}

// A page that holds itself in an inline frame: the view keeps 32 frame documents at most,
// and then the nesting ends.
TEST_F(WebViewContent, APageHoldingItselfNestsOnlyAsFarAsTheViewHasRoomForFrames) {
  const std::wstring page = Serve("<html><body style='margin:0'>自己<iframe src='?'></iframe></body></html>");
  NavigateAndWait(A(), L"webA", page);
  PumpUntilDone(L"webA", 1 + 32);
  EXPECT_EQ(Count(L"DocumentComplete " + page + L"?"), 32u);
  EXPECT_EQ(Requests(Relative(page)) + Requests(Relative(page) + L"?"), 1 + 32);
}

// Two pictures of 4096 x 4096 pixels (64 MB each) are more than the view keeps: one shows,
// the other only its outline.
// A drag goes on while a picture without a size arrives and the text is laid out anew around
// it: what it selects is what the same drag selects on the new layout.
TEST_F(WebViewContent, ADragWhileAPictureArrivesSelectsWhatTheSameDragSelectsOnTheNewLayout) {
  // The picture comes a while after its page: its file, longer than one of the server's
  // blocks (what follows the picture's end means nothing to it), pauses between them.
  const std::wstring gifName =
      Relative(Serve(ReadBytes(ExeFolder() + L"test-web\\" + kGif.file) + std::string(5000, '\0'), ".gif"));
  served_.push_back(gifName + L".slow");
  ASSERT_TRUE(WriteBytes(ExeFolder() + L"test-http\\files\\" + served_.back(), "1500"));
  std::string words;
  for (int i = 0; i < 24; ++i) words += "Supercalifragilistic a ";
  const std::wstring page =
      Serve("<html><body style='margin:0'><img src='" + Narrow(gifName) + "'> " + words + "</body></html>");
  NavigateAndWait(A(), L"webA", server_ + Relative(page));
  const long placeholder = GetLong(Body(A()).get(), kScrollHeight);
  const HWND view = WindowA();
  const LPARAM from = MAKELPARAM(120, 30), on = MAKELPARAM(220, 34), to = MAKELPARAM(200, 70);
  const auto drag = [&](const std::function<void()>& meanwhile) {
    SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, from);
    SendMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, on);
    meanwhile();
    SendMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, to);
    SendMessageW(view, WM_LBUTTONUP, 0, to);
    return ViewPixels(A(), kWidth, kHeight);
  };
  const auto during = drag([&] {
    PumpUntil([&] { return GetLong(Body(A()).get(), kScrollHeight) != placeholder; });
  });
  const RECT selected = Shown(A()).Extent(GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_LT(selected.left, selected.right) << "the drag selects text";
  EXPECT_TRUE(during == drag([] {})) << "the page shows another selection than the same drag makes on it";
}

TEST_F(WebViewContent, PicturesBeyondTheViewsRoomShowOnlyTheirOutline) {
  const std::string large = ReadBytes(ExeFolder() + L"test-web\\large.png");
  ASSERT_FALSE(large.empty()) << "the build makes the test pictures";
  const std::wstring first = Relative(Serve(large, ".png")), second = Relative(Serve(large, ".png"));
  const std::wstring page =
      Serve("<html><body style='margin:0'><img src='" + Narrow(first) + "' width=40 height=40> <img src='" +
            Narrow(second) + "' width=40 height=40></body></html>");
  NavigateAndWait(A(), L"webA", page);
  PumpUntil([&] { return Requests(first) == 1 && Requests(second) == 1 && Shown(A()).Extent(kOutline).right > 0; });
  PumpUntil([&] { return Shown(A()).Extent(RGB(0x30, 0x60, 0xC0)).right > 0; });
  const Shown shown(A());
  const RECT picture = shown.Extent(RGB(0x30, 0x60, 0xC0)), outline = shown.Extent(kOutline);
  EXPECT_EQ(picture.right - picture.left, 40);
  EXPECT_EQ(outline.right - outline.left, 40);
  EXPECT_EQ(outline.bottom - outline.top, 40);
}

// Pages with pictures (one with transparency, one missing) and a frame, shown again and again:
// the window system's objects stay as they were.
TEST_F(WebViewContent, PicturesAndFramesShownAgainAndAgainLeaveNoWindowSystemObjects) {
  const std::string clear = ReadBytes(ExeFolder() + L"test-web\\clear.png");
  ASSERT_FALSE(clear.empty()) << "the build makes the test pictures";
  const std::wstring picture = Relative(Serve(clear, ".png"));
  const std::wstring inner =
      Relative(Serve("<html><body><b>框里</b><img src='" + Narrow(picture) + "'></body></html>"));
  const std::wstring page =
      Serve("<html><body><img src='" + Narrow(picture) + "'><img src='web-none.png'><iframe src='" + Narrow(inner) +
            "'></iframe></body></html>");
  auto cycle = [&] {
    const std::size_t ends = Ends(L"webA");
    Navigate(A(), page);
    PumpUntilDone(L"webA", ends + 2);  // the page and its frame's document
    PumpUntil([&] {
      const Shown shown(A());
      return shown.Extent(RGB(0, 160, 0)).right > 0 && shown.Extent(kOutline).right > 0;
    });
    RedrawWindow(WindowA(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  };
  cycle();
  const GuiObjectCount before = GuiObjectCount::Now();
  for (int i = 0; i < 20; ++i) cycle();
  const GuiObjectCount after = GuiObjectCount::Now();
  EXPECT_EQ(after.gdi, before.gdi);
  EXPECT_EQ(after.user, before.user);
}

}  // namespace
}  // namespace albrix::test

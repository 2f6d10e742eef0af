// Pages that try the view: more and larger frames and pictures than it could hold, a picture
// whose header claims billions of pixels, a page refreshing itself while its pictures and
// frames wait on a server that never answers, documents of many fonts. Through each the
// window answers within half a second (a watcher thread asks it all along) and the program
// keeps running; threads, sockets and window-system objects stay bounded.
#include <winsock2.h>
// before windows.h
#include <tlhelp32.h>

#include <atomic>
#include <cstdint>
#include <thread>

#include "../../../controls/base/activex/tests/GuiObjectCount.h"
#include "FontCache.h"
#include "HeavyPage.h"
#include "MessageLoop.h"
#include "PageProbe.h"
#include "WebViewHost.h"
#include "support/LoopbackListener.h"

namespace albrix::test {
namespace {

using Strings = std::vector<std::wstring>;
constexpr DWORD kAnswer = 500;  // ms the window may take to answer at most
constexpr std::uint32_t kOutline = 0xA0A0A0, kLargeBlue = 0x3060C0;

// Asks a window again and again from a thread of its own how long it takes to answer.
class Watcher {
 public:
  explicit Watcher(HWND window)
      : thread_([this, window] {
          while (!stop_) {
            const DWORD start = GetTickCount();
            DWORD_PTR result = 0;
            SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result);
            longest_ = std::max<DWORD>(longest_, GetTickCount() - start);
            Sleep(10);
          }
        }) {}
  ~Watcher() {
    stop_ = true;
    thread_.join();
  }
  DWORD Longest() const { return longest_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<DWORD> longest_{0};
  std::thread thread_;
};

// A server on 127.0.0.1 that takes every connection and never answers; it counts the
// connections its clients keep open.
class SilentServer {
 public:
  SilentServer() : listener_(ListenOnLoopback(port_)), thread_([this] { Serve(); }) {}
  ~SilentServer() {
    stop_ = true;
    thread_.join();
    for (SOCKET s : open_) closesocket(s);
    closesocket(listener_);
    WSACleanup();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int Open() const { return count_; }
  int MostOpen() const { return most_; }

 private:
  void Serve() {
    while (!stop_) {
      fd_set read;
      FD_ZERO(&read);
      FD_SET(listener_, &read);
      for (SOCKET s : open_) FD_SET(s, &read);
      timeval wait{0, 50000};
      if (select(0, &read, nullptr, nullptr, &wait) <= 0) continue;
      for (std::size_t i = open_.size(); i-- > 0;) {
        char bytes[4096];
        if (FD_ISSET(open_[i], &read) && recv(open_[i], bytes, sizeof bytes, 0) <= 0) {
          closesocket(open_[i]);
          open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(i));
        }
      }
      if (FD_ISSET(listener_, &read) && open_.size() < FD_SETSIZE - 1) open_.push_back(accept(listener_, nullptr, nullptr));
      count_ = static_cast<int>(open_.size());
      most_ = std::max<int>(most_, count_);
    }
  }
  int port_ = 0;
  SOCKET listener_;
  std::vector<SOCKET> open_;
  std::atomic<int> count_{0}, most_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

int ThreadsOfThisProcess() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  int n = 0;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
    n += entry.th32OwnerProcessID == GetCurrentProcessId();
  CloseHandle(snapshot);
  return n;
}

std::uint32_t Crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (unsigned char b : bytes) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

std::string Big32(std::uint32_t n) {
  return {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
}

// A PNG whose header says 30000 x 30000 pixels, with a few bytes of image after it.
std::string HugePngHeader() {
  const std::string header = "IHDR" + Big32(30000) + Big32(30000) + std::string("\x08\x02\x00\x00\x00", 5);
  const std::string data = "IDAT" + std::string("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9);
  auto chunk = [](const std::string& body) { return Big32(std::uint32_t(body.size() - 4)) + body + Big32(Crc32(body)); };
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk(header) + chunk(data) + chunk("IEND");
}

class WebViewHostileTest : public WebViewHost {
 public:
  // The rows of a table of pages build and judge their pages with these.
  using WebViewHost::Ends;
  using WebViewHost::Serve;
  // The view's 400 x 300 pixels, as a printout of it shows them.
  std::vector<std::uint32_t> Shown() { return ViewPixels(A(), 400, 300); }
  static long CountColour(const std::vector<std::uint32_t>& pixels, std::uint32_t colour) {
    return static_cast<long>(
        std::count_if(pixels.begin(), pixels.end(), [&](std::uint32_t p) { return (p & 0xFFFFFF) == colour; }));
  }
  std::size_t Count(const std::wstring& prefix) const {
    const Strings events = Events(L"webA");
    return static_cast<std::size_t>(std::count_if(
        events.begin(), events.end(), [&](const std::wstring& e) { return e.compare(0, prefix.size(), prefix) == 0; }));
  }
  std::string Narrow(const std::wstring& text) const { return std::string(text.begin(), text.end()); }
  std::wstring Relative(const std::wstring& url) const { return url.substr(server_.size()); }
  void Resize(const wchar_t* view, long width) {
    Part& part = View(view);
    part.Move(part.Left(), part.Top(), width, part.Height());
  }
  long Tall(IDispatch* view) { return GetLong(Body(view).get(), kScrollHeight); }
};

struct HostileRow {
  const char* name;
  // The page, from the test's server and its own served files.
  std::function<std::wstring(WebViewHostileTest&)> page;
  // When the view has done all it will with the page, and what it shows then.
  std::function<bool(WebViewHostileTest&)> done;
};

class HostilePage : public WebViewHostileTest, public ::testing::WithParamInterface<HostileRow> {};

TEST_P(HostilePage, TheWindowKeepsAnsweringAndThePageShowsWhatFits) {
  const std::wstring page = GetParam().page(*this);
  {
    Watcher watcher(WindowA());
    Navigate(A(), page);
    // A gigabyte asked of the server takes it a while to send.
    test::PumpUntil([&] { return GetParam().done(*this); }, "the view did not finish", 120000);
    EXPECT_LT(watcher.Longest(), kAnswer) << "the window did not answer for so many ms";
  }
  EXPECT_EQ(Count(L"DocumentComplete " + page), 1u);
  EXPECT_EQ(GetText(Body(A()).get(), kInnerHtml).rfind(L"<p>above</p>", 0), 0u) << "the page itself is not shown";
}

const HostileRow kHostileRows[] = {
    // Each frame's answer is 32 MB (the most one answer may be); the view has room for few.
    {"ThirtyTwoFramesOf32MB",
     [](WebViewHostileTest& t) {
       const std::string filler = "<!--" + std::string((32 << 20) - 80, ' ') + "-->";
       const std::string frame = "<html><body style='background:#00FFFF'>" + filler + "</body></html>";
       const std::wstring name = t.Relative(t.Serve(frame + std::string((32 << 20) - frame.size(), ' ')));
       std::string html = "<html><body style='margin:0'><p>above</p>";
       for (int i = 0; i < 32; ++i)
         html += "<iframe src='" + t.Narrow(name) + "?" + std::to_string(i) + "' width=10 height=10></iframe>";
       return t.Serve(html + "</body></html>");
     },
     [](WebViewHostileTest& t) {
       if (t.Ends(L"webA") < 1 + 32) return false;
       EXPECT_GE(t.Count(L"NavigateError "), 16u) << "more frames of 32 MB than the view has room for";
       EXPECT_GE(t.CountColour(t.Shown(), 0x00FFFF), 100) << "not even one frame shows its page";
       return true;
     }},
    // 64 MB of pixels each: one fits the view's room, the others show their outlines.
    {"SixtyPicturesOf4096x4096",
     [](WebViewHostileTest& t) {
       const std::string large = ReadBytes(ExeFolder() + L"test-web\\large.png");
       EXPECT_FALSE(large.empty()) << "the build makes the test pictures";
       const std::wstring name = t.Relative(t.Serve(large, ".png"));
       std::string html = "<html><body style='margin:0'><p>above</p>";
       for (int i = 0; i < 60; ++i)
         html += "<img src='" + t.Narrow(name) + "?" + std::to_string(i) + "' width=10 height=10> ";
       return t.Serve(html + "</body></html>");
     },
     [](WebViewHostileTest& t) {
       const std::vector<std::uint32_t> shown = t.Shown();
       const long outlines = t.CountColour(shown, kOutline) / 36, pictures = t.CountColour(shown, kLargeBlue) / 100;
       if (outlines + pictures < 60) return false;
       EXPECT_GE(pictures, 1);
       EXPECT_GE(outlines, 50);
       return true;
     }},
    // The header asks for 3.6 GB of pixels: the picture is refused before a pixel is decoded.
    {"APictureHeaderOf30000x30000",
     [](WebViewHostileTest& t) {
       const std::wstring name = t.Relative(t.Serve(HugePngHeader(), ".png"));
       return t.Serve("<html><body style='margin:0'><p>above</p><img src='" + t.Narrow(name) +
                      "' width=10 height=10></body></html>");
     },
     [](WebViewHostileTest& t) { return t.CountColour(t.Shown(), kOutline) == 36; }},
};

INSTANTIATE_TEST_SUITE_P(Pages, HostilePage, ::testing::ValuesIn(kHostileRows),
                         [](const ::testing::TestParamInfo<HostileRow>& row) { return row.param.name; });

// Every round abandons the pictures and frames of the round before while they wait on a
// server that never answers: the threads and connections they leave stay few.
TEST_F(WebViewHostileTest, APageRefreshingItselfWhileItsPicturesWaitOnASilentServerKeepsThreadsAndSocketsBounded) {
  SilentServer silent;
  std::string html = "<html><head><meta http-equiv=refresh content=\"0; url=?again\"></head><body><p>above</p>";
  for (int i = 0; i < 4; ++i)
    html += "<img src='" + silent.Url() + "/p" + std::to_string(i) + ".png' width=10 height=10>";
  html += "<iframe src='" + silent.Url() + "/frame.htm'></iframe></body></html>";
  const std::wstring page = Serve(html);
  const int threadsBefore = ThreadsOfThisProcess();
  int threadsMost = 0;
  {
    Watcher watcher(WindowA());
    Navigate(A(), page);
    PumpUntil([&] {
      threadsMost = std::max(threadsMost, ThreadsOfThisProcess());
      return Count(L"DocumentComplete " + page + L"?again") >= 40;
    });
    EXPECT_LT(watcher.Longest(), kAnswer);
  }
  // Forty rounds of five transfers each: the view's queue lets a handful wait on the server.
  EXPECT_LE(threadsMost - threadsBefore, 16) << "threads pile up";
  EXPECT_LE(silent.MostOpen(), 8) << "connections pile up";
  NavigateAndWait(A(), L"webA", L"about:<p>done</p>");
}

// Three megabytes of text take the window's thread longer to lay out than it may wait: the
// view shows its last lines until the new ones come from another thread, one layout at a
// time, and ends as the same page loaded afresh at the last width. A body written meanwhile
// is not overwritten by the layout of the page it replaced.
TEST_F(WebViewHostileTest, AHeavyPageResizedAgainAndAgainKeepsAnsweringAndEndsAsItLoadsAtItsLastWidth) {
  const std::wstring page = Serve(HeavyPage(3 << 20));
  Resize(L"webB", 300);
  NavigateAndWait(B(), L"webB", page);
  const long fresh = Tall(B());
  NavigateAndWait(A(), L"webA", page);
  ASSERT_GT(fresh, Tall(A())) << "a narrower view makes the page taller";
  DWORD relaid = 0;
  {
    Watcher watcher(WindowA());
    for (long width : {250L, 350L, 300L}) {
      Resize(L"webA", width);
      PumpPending();
    }
    const DWORD start = GetTickCount();
    test::PumpUntil([&] { return Tall(A()) == fresh; }, "the page was not laid out for its last width", 60000);
    relaid = GetTickCount() - start;
    EXPECT_LT(watcher.Longest(), kAnswer) << "the window did not answer for so many ms";
  }
  Resize(L"webA", 200);
  ASSERT_EQ(S_OK, Call(Body(A()).get(), kInnerHtml, DISPATCH_PROPERTYPUT, {Bstr(L"<p>replaced</p>")}));
  const long replaced = Tall(A());
  EXPECT_LT(replaced, 100);
  const DWORD until = GetTickCount() + 2 * relaid + 1000;  // the old page's layout has come and gone
  test::PumpUntil([&] { return static_cast<long>(GetTickCount() - until) >= 0; }, "");
  EXPECT_EQ(Tall(A()), replaced);
  EXPECT_EQ(GetText(Body(A()).get(), kInnerHtml), L"<p>replaced</p>");
}

// The page shown stays while the view fetches another: resized before and meanwhile, it is
// laid out again for its last width before the other comes.
TEST_F(WebViewHostileTest, AHeavyPageResizedWhileTheViewFetchesAnotherIsLaidOutForItsNewWidth) {
  const std::wstring page = Serve(HeavyPage(3 << 20));
  const std::wstring next = Serve("<html><body><p>next</p>" + std::string(3 * 4096, ' ') + "</body></html>");
  served_.push_back(Relative(next) + L".slow");
  ASSERT_TRUE(WriteBytes(ExeFolder() + L"test-http\\files\\" + served_.back(), "4000"));
  Resize(L"webB", 300);
  NavigateAndWait(B(), L"webB", page);
  const long fresh = Tall(B());
  NavigateAndWait(A(), L"webA", page);
  Resize(L"webA", 250);  // a layout begun before the navigation, and one wanted during it
  Navigate(A(), next);
  Resize(L"webA", 300);
  test::PumpUntil([&] { return Tall(A()) == fresh; }, "the page shown was not laid out for its new width", 60000);
  EXPECT_EQ(Count(L"DocumentComplete " + next), 0u) << "the next page came first: the test proves nothing";
  NavigateAndWait(A(), L"webA", L"about:<p>done</p>");
}

// A picture that comes to a heavy page while its view is resized: its box takes the
// picture's size in a layout made away from the window's thread, whichever comes first.
TEST_F(WebViewHostileTest, APictureComingToAHeavyPageWhileItsViewIsResizedTakesItsSizeAndTheWindowKeepsAnswering) {
  const std::string gif = ReadBytes(ExeFolder() + L"test-web\\stamp.gif");
  ASSERT_FALSE(gif.empty()) << "the build makes the test pictures";
  // It comes a while after its page: the server pauses between its blocks.
  const std::wstring gifName = Relative(Serve(gif + std::string(5000, '\0'), ".gif"));
  served_.push_back(gifName + L".slow");
  ASSERT_TRUE(WriteBytes(ExeFolder() + L"test-http\\files\\" + served_.back(), "500"));
  const std::wstring page = Serve(HeavyPage(3 << 20, "<img src='" + Narrow(gifName) + "'>"));
  // The picture's magenta quarter, 30 x 20 pixels at its size (the stand-in box is 24 x 24).
  const auto wholePicture = [&](IDispatch* view) {
    return CountColour(ViewPixels(view, 300, 300), 0xFF00FF) == 30 * 20;
  };
  Resize(L"webB", 300);
  NavigateAndWait(B(), L"webB", page);
  test::PumpUntil([&] { return wholePicture(B()); }, "the picture did not come", 60000);
  const long fresh = Tall(B());
  Watcher watcher(WindowA());
  NavigateAndWait(A(), L"webA", page);
  Resize(L"webA", 300);
  test::PumpUntil([&] { return wholePicture(A()) && Tall(A()) == fresh; }, "the page did not take the picture",
                  60000);
  EXPECT_LT(watcher.Longest(), kAnswer) << "the window did not answer for so many ms";
}

// Thirty-two frames and their page, each of many font sizes, all in sight: the fonts of all
// the view's documents together hold no more GDI objects than one document's bound.
TEST_F(WebViewHostileTest, ThirtyThreeDocumentsOfManyFontsHoldNoMoreFontObjectsThanTheViewsBound) {
  std::string sizes;
  for (int size = 6; size < 70; ++size) sizes += "<span style='font-size:" + std::to_string(size) + "px'>字</span>";
  const std::wstring frame = Relative(Serve("<html><body style='margin:0'>" + sizes + "</body></html>"));
  std::string html = "<html><body style='margin:0'><p>" + sizes + "</p>";
  for (int i = 0; i < 32; ++i)
    html += "<iframe src='" + Narrow(frame) + "?" + std::to_string(i) + "' width=45 height=40></iframe>";
  NavigateAndWait(A(), L"webA", L"about:<p>one font</p>");
  RedrawWindow(WindowA(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const DWORD shown = GuiObjectCount::Now().gdi;
  const std::size_t ends = Ends(L"webA");
  Navigate(A(), Serve(html + "</body></html>"));
  PumpUntilDone(L"webA", ends + 1 + 32);
  EXPECT_EQ(Count(L"NavigateError "), 0u);
  RedrawWindow(WindowA(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Shown();
  EXPECT_LE(GuiObjectCount::Now().gdi, shown + FontCache::kLiveFonts);
}

}  // namespace
}  // namespace albrix::test

// The online window in a program that carries the album's resources, against the suite's HTTP
// server: which index it loads, how clicked links open in the content pane, the scroll bars and
// the progress bar, failures, character sets, the mouse and the layout.
#include <winsock2.h>
// before windows.h
#include <gtest/gtest.h>
#include <ole2.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AlbumWindowTest.h"
#include "ControlPart.h"
#include "Line.h"
#include "OnlinePages.h"
#include "PageProbe.h"
#include "PictureBox.h"
#include "frmOnline.h"
#include "support/ClosedPort.h"
#include "support/MessagePump.h"
#include "support/RealInput.h"
#include "support/WindowCapture.h"

namespace albrix::test {
namespace {

// The window with every event of its panes written down, and after each the progress bar's
// Value.
class OnlineWindow : public frmOnline {
 public:
  using Form::On;
};

// An event argument may arrive as a reference to a VARIANT. It is unwrapped and converted to text,
// and "?" stands for any value that will not convert.
std::wstring TextOf(const VARIANT& arg) {
  const VARIANT* p = V_VT(&arg) == (VT_BYREF | VT_VARIANT) ? V_VARIANTREF(&arg) : &arg;
  VARIANT text;
  VariantInit(&text);
  if (FAILED(VariantChangeType(&text, const_cast<VARIANT*>(p), 0, VT_BSTR))) return L"?";
  std::wstring out(V_BSTR(&text), SysStringLen(V_BSTR(&text)));
  VariantClear(&text);
  return out;
}

// Reads a property by name through IDispatch and converts it to a 32-bit integer. A null object,
// an unknown name, a failed read or a failed conversion all give -12345.
long LongOf(IDispatch* object, const wchar_t* name) {
  DISPID id;
  LPOLESTR member = const_cast<LPOLESTR>(name);
  if (!object || FAILED(object->GetIDsOfNames(IID_NULL, &member, 1, LOCALE_USER_DEFAULT, &id))) return -12345;
  DISPPARAMS none{};
  VARIANT v;
  VariantInit(&v);
  if (FAILED(object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &v, nullptr, nullptr)) ||
      FAILED(VariantChangeType(&v, &v, 0, VT_I4)))
    return -12345;
  return V_I4(&v);
}

// Returns the named property when it is an object. A null object, an unknown name or any
// non-object result, including a failed read that leaves the VARIANT empty, gives an empty
// reference.
ComRef<IDispatch> ObjectOf(IDispatch* object, const wchar_t* name) {
  DISPID id;
  LPOLESTR member = const_cast<LPOLESTR>(name);
  if (!object || FAILED(object->GetIDsOfNames(IID_NULL, &member, 1, LOCALE_USER_DEFAULT, &id))) return {};
  DISPPARAMS none{};
  VARIANT v;
  VariantInit(&v);
  object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &v, nullptr, nullptr);
  ComRef<IDispatch> out(V_VT(&v) == VT_DISPATCH ? V_DISPATCH(&v) : nullptr);
  VariantClear(&v);
  return out;
}

class frmOnlineTest : public AlbumWindowTest {
 protected:
  // The window is destroyed before the base teardown, while the fixture still exists.
  void TearDown() override {
    window_.reset();
    AlbumWindowTest::TearDown();
  }

  void Open(const std::wstring& showName) {
    events_.clear();
    window_ = std::make_unique<OnlineWindow>();
    window_->SetShowName(showName);
    // Every listed pane event is hooked before Show, so the index's first navigation is recorded
    // in full.
    for (const wchar_t* event : {L"StatusTextChange", L"ProgressChange", L"BeforeNavigate2", L"NavigateComplete2",
                                 L"DocumentComplete", L"NavigateError"})
      window_->On(L"webSite", event, [this](PartEvent& e) { Record(e); });
    window_->Show();
    ASSERT_TRUE(window_->Loaded());
  }
  // Opens the window and waits until its index pane has loaded (or failed).
  void OpenAndWait(const std::wstring& showName) {
    Open(showName);
    // Success and failure both end with pane 0 reporting ProgressChange 0 0, so this wait returns
    // in either case.
    PumpUntilEnds(0, 1);
  }

  ControlPart& Part(const wchar_t* name, int index = -1) { return window_->Get<ControlPart>(name, index); }
  IDispatch* View(int pane) { return Part(L"webSite", pane).Object(); }
  HWND ViewWindow(int pane) { return Part(L"webSite", pane).Window(); }
  ComRef<IDispatch> Body(int pane) { return ObjectOf(ObjectOf(View(pane), L"Document").get(), L"body"); }
  long BarValue() { return LongOf(Part(L"proLoadPro").Object(), L"Value"); }
  long ScrollBar(int pane, const wchar_t* member) { return LongOf(Part(L"vsbWeb", pane).Object(), member); }

  void PumpUntil(const std::function<bool()>& done) { test::PumpUntil(done, "the window did not get there"); }
  // Until the pane's `count`th navigation ended (its closing report, ProgressChange 0 0).
  void PumpUntilEnds(int pane, std::size_t count) {
    // Events are recorded as "<pane> <name> <args>", so the second ending of pane 1 is the second
    // "1 ProgressChange 0 0".
    PumpUntil([&] { return Count(std::to_wstring(pane) + L" ProgressChange 0 0") >= count; });
  }
  std::size_t Count(const std::wstring& event) const {
    return static_cast<std::size_t>(std::count(events_.begin(), events_.end(), event));
  }
  std::size_t CountStarting(const std::wstring& prefix) const {
    // Counts events that begin with the prefix, for events whose further arguments vary.
    return static_cast<std::size_t>(std::count_if(events_.begin(), events_.end(), [&](const std::wstring& e) {
      return e.compare(0, prefix.size(), prefix) == 0;
    }));
  }
  std::wstring LastStatus(int pane) const {
    const std::wstring prefix = std::to_wstring(pane) + L" StatusTextChange ";
    // Searches from the newest event back, so the status after the last hover wins; "(none)" when
    // the pane never reported one.
    for (auto e = events_.rbegin(); e != events_.rend(); ++e)
      if (e->compare(0, prefix.size(), prefix) == 0) return e->substr(prefix.size());
    return L"(none)";
  }

  // The pointer rests on line `line` of a pane's page, then (when `click`) clicks there.
  void Point(int pane, int line, bool click) {
    const LPARAM at = MAKELPARAM(6, 10 + 20 * line);
    SendMessageW(ViewWindow(pane), WM_MOUSEMOVE, 0, at);
    if (!click) return;
    SendMessageW(ViewWindow(pane), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(ViewWindow(pane), WM_LBUTTONUP, 0, at);
  }
  // Tells the pane the pointer has left, ending its hover.
  void Leave(int pane) { SendMessageW(ViewWindow(pane), WM_MOUSELEAVE, 0, 0); }

  // A pane drawn into a memory bitmap, as the window would print it.
  std::vector<std::uint32_t> Pixels(int pane, int width, int height) { return ViewPixels(View(pane), width, height); }
  // The index of links, with the pages they lead to, loaded.
  void OpenIndexOfLinks(const OnlinePages& pages) {
    pages.Serve(L"priceidx.htm", L"links.htm");
    pages.Serve(L"short.htm", L"short.htm");
    pages.Serve(L"tall.htm", L"tall.htm");
    OpenAndWait(L"price");
  }

  // A drag across text of the pane, then a right click on it; true when a menu opened (it is
  // closed again at once). The pane takes the focus on the way.
  bool DragSelectsOrMenuOpens(int pane, bool* selected) {
    *selected = DragSelects(View(pane), ViewWindow(pane), pane == 0 ? 110 : 30);  // a line of plain text
    // The drag's result goes out through `selected` and the menu's through the return value, so
    // one call checks both refusals in the order a user meets them.
    return MenuOpens(pane);
  }
  bool MenuOpens(int pane) { return test::MenuOpens(ViewWindow(pane)); }

  void Resize(long width, long height) { ResizeClient(window_->Window(), width, height); }

  std::unique_ptr<OnlineWindow> window_;
  std::vector<std::wstring> events_;
  std::vector<long> barValues_;  // the progress bar's Value after each event

 private:
  // Each event becomes one line, "<pane index> <event name>" followed by its arguments as text,
  // such as "1 ProgressChange 40 100". The progress bar's Value read at that moment goes to
  // barValues_, so the two vectors are appended together.
  void Record(PartEvent& e) {
    std::wstring line = std::to_wstring(e.part.Index()) + L" " + e.name;
    // BeforeNavigate2 contributes only its first argument; every other event lists all of its
    // arguments.
    const UINT shown = e.name == L"BeforeNavigate2" ? 1 : e.params.cArgs;  // not Cancel
    for (UINT i = 0; i < shown && i < e.params.cArgs; ++i) line += L" " + TextOf(e.Arg(i));
    events_.push_back(line);
    barValues_.push_back(BarValue());
  }
};

// A show name given to the window, and the file its index pane should then load.
struct IndexRow {
  const wchar_t* showName;
  const wchar_t* page;
};

class ShowNameTest : public frmOnlineTest, public ::testing::WithParamInterface<IndexRow> {};

TEST_P(ShowNameTest, OnlyTheExactNewsNameLoadsTheNewsIndexEveryOtherThePrices) {
  OnlinePages pages;
  pages.Serve(L"priceidx.htm", L"short.htm");
  pages.Serve(L"infoidx.htm", L"short.htm");
  OpenAndWait(GetParam().showName);
  // Exactly one completed navigation in the index pane, at the expected page's address.
  EXPECT_EQ(Count(L"0 NavigateComplete2 " + pages.Address(GetParam().page)), 1u);
  EXPECT_TRUE(Part(L"webSite", 0).Visible());
  EXPECT_FALSE(Part(L"webSite", 1).Visible());
  // After opening only the index pane shows; the content pane and the progress bar stay hidden.
  EXPECT_FALSE(Part(L"proLoadPro").Visible());
}

// Only the lower-case "infomation" selects the news index. The correct spelling, upper case and an
// empty name all fall back to prices.
INSTANTIATE_TEST_SUITE_P(Names, ShowNameTest,
                         ::testing::Values(IndexRow{L"infomation", L"infoidx.htm"}, IndexRow{L"price", L"priceidx.htm"},
                                           IndexRow{L"", L"priceidx.htm"}, IndexRow{L"information", L"priceidx.htm"},
                                           IndexRow{L"INFOMATION", L"priceidx.htm"}));

TEST_F(frmOnlineTest, AnIndexNoTallerThanItsPaneLeavesItsBarDisabled) {
  OnlinePages pages;
  pages.Serve(L"priceidx.htm", L"short.htm");
  OpenAndWait(L"price");
  // Neither the index bar nor the unused content bar is enabled when the page fits.
  EXPECT_FALSE(Part(L"vsbWeb", 0).Enabled());
  EXPECT_FALSE(Part(L"vsbWeb", 1).Enabled());
}

TEST_F(frmOnlineTest, ATallIndexEnablesItsBarByTheOverflowAndTheBarScrollsThePage) {
  OnlinePages pages;
  pages.Serve(L"priceidx.htm", L"tall.htm");
  OpenAndWait(L"price");
  ComRef<IDispatch> body = Body(0);
  // What the page can scroll: scrollHeight minus clientHeight.
  const long overflow = LongOf(body.get(), L"scrollHeight") - LongOf(body.get(), L"clientHeight");
  ASSERT_GT(overflow, 2 * LongOf(body.get(), L"clientHeight"));
  EXPECT_TRUE(Part(L"vsbWeb", 0).Enabled());
  // The bar's Max is the overflow itself, so Value and scrollTop share one range.
  EXPECT_EQ(ScrollBar(0, L"Max"), overflow);
  EXPECT_EQ(ScrollBar(0, L"Value"), 0);

  const auto top = Pixels(0, 200, 200);
  VARIANT value;
  V_VT(&value) = VT_I4;
  V_I4(&value) = 300;
  // Setting Value on the bar must scroll the body to the same offset and change what is drawn.
  ASSERT_EQ(S_OK, Part(L"vsbWeb", 0).Put(L"Value", value));
  EXPECT_EQ(LongOf(body.get(), L"scrollTop"), 300);
  const auto scrolled = Pixels(0, 200, 200);
  EXPECT_NE(top, scrolled);

  // The thumb dragged down the bar by hand.
  HWND bar = Part(L"vsbWeb", 0).Window();
  RECT r;
  GetClientRect(bar, &r);
  const long before = ScrollBar(0, L"Value");
  const int x = r.right / 2;
  // Estimates the thumb's position: 17 pixels for the arrow at each end, then the track scaled by
  // Value 300 over overflow + 1. A bar 400 high with an overflow of 1000 gives 17 + 366 × 300 /
  // 1001 = 126, and the press lands 4 pixels into the thumb.
  int thumbY = 17 + (r.bottom - 34) * 300 / (overflow + 1);
  // Pressed, moved down 60 and then 120 pixels with the button held, and released, all by direct
  // messages.
  SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, thumbY + 4));
  SendMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, thumbY + 60));
  SendMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, thumbY + 120));
  SendMessageW(bar, WM_LBUTTONUP, 0, MAKELPARAM(x, thumbY + 120));
  const long dragged = ScrollBar(0, L"Value");
  EXPECT_GT(dragged, before);
  // The page follows the dragged value exactly.
  EXPECT_EQ(LongOf(body.get(), L"scrollTop"), dragged);
  EXPECT_NE(Pixels(0, 200, 200), scrolled);
}

struct LinkRow {
  int line;
  const wchar_t* target;  // file of the online folder
  // Whether the target overflows its pane and so enables the content bar.
  bool tall;
};

class IndexLinkTest : public frmOnlineTest, public ::testing::WithParamInterface<LinkRow> {};

TEST_P(IndexLinkTest, AClickedLinkOpensInTheContentPaneWhileTheIndexStays) {
  OnlinePages pages;
  OpenIndexOfLinks(pages);
  const std::wstring url = pages.Address(GetParam().target);

  // Hovering without clicking must show the link's address as the index pane's status.
  Point(0, GetParam().line, false);
  EXPECT_EQ(LastStatus(0), url);
  // Events from here on come from the click, so the progress check below reads only them.
  const std::size_t mark = events_.size();
  Point(0, GetParam().line, true);
  // The content pane and the progress bar appear at the click itself, before the load ends.
  EXPECT_TRUE(Part(L"webSite", 1).Visible());
  EXPECT_TRUE(Part(L"proLoadPro").Visible());
  PumpUntilEnds(1, 1);

  EXPECT_EQ(Count(L"0 NavigateComplete2 " + url), 0u) << "the index pane keeps its page";
  // The index pane's only completed navigation is still its first.
  EXPECT_EQ(CountStarting(L"0 NavigateComplete2"), 1u);
  EXPECT_EQ(Count(L"1 NavigateComplete2 " + url), 1u);
  EXPECT_EQ(Count(L"1 DocumentComplete " + url), 1u);
  EXPECT_TRUE(Part(L"webSite", 1).Visible());
  EXPECT_EQ(Part(L"vsbWeb", 1).Enabled(), GetParam().tall);
  if (GetParam().tall) {
    ComRef<IDispatch> body = Body(1);
    // A tall page sets the content bar's Max to its overflow, as for the index.
    EXPECT_EQ(ScrollBar(1, L"Max"), LongOf(body.get(), L"scrollHeight") - LongOf(body.get(), L"clientHeight"));
  }

  // The bar rises while the page loads, holds at the report of -1 and is cleared at the 0 that
  // follows it.
  std::size_t finished = 0;
  // Running maximum of the bar; every positive report must leave the bar at least this high.
  long highest = 0;
  for (std::size_t i = mark; i < events_.size(); ++i) {
    // Only pane 1's progress reports are parsed. After the 17-character prefix come the progress
    // and the maximum.
    if (events_[i].rfind(L"1 ProgressChange ", 0) != 0) continue;
    long k = 0, max = 0;
    swscanf(events_[i].c_str() + 17, L"%ld %ld", &k, &max);
    // k > 0: the bar shows k and never falls. k == -1: the bar keeps its value and `finished`
    // records the place. k == 0: must follow some -1, and it clears the bar.
    if (k > 0) {
      EXPECT_GE(barValues_[i], highest);
      highest = barValues_[i];
      EXPECT_EQ(barValues_[i], k);
    } else if (k == -1) {
      finished = i;
      EXPECT_EQ(barValues_[i], highest) << "-1 leaves the bar as it was";
    } else {
      // `finished` stays 0 until a -1 is seen; i starts at mark, past the index's own events, so a
      // real position is never 0.
      EXPECT_NE(finished, 0u) << "a 0 before the -1";
      EXPECT_EQ(barValues_[i], 0);
    }
  }
  // The load did move the bar, and the final 0 left it cleared.
  EXPECT_GT(highest, 0);
  EXPECT_EQ(BarValue(), 0);
  EXPECT_TRUE(Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Hrefs, IndexLinkTest,
                         ::testing::Values(LinkRow{0, L"short.htm", false}, LinkRow{1, L"tall.htm", true},
                                           LinkRow{2, L"short.htm", false}, LinkRow{3, L"tall.htm", true}));

TEST_F(frmOnlineTest, TheContentPaneStaysDisabledUntilItsPageCompletesAndItsLinksLoadInIt) {
  OnlinePages pages;
  OpenIndexOfLinks(pages);
  Point(0, 1, true);  // the tall page
  PumpUntilEnds(1, 1);
  // The tall page enabled the bar, so the short page's effect on it can be seen.
  ASSERT_TRUE(Part(L"vsbWeb", 1).Enabled());
  Leave(0);

  std::vector<bool> enabledBeforeComplete;
  // One entry for each NavigateComplete2 of either pane, true only for pane 1 with the bar
  // enabled. Expecting exactly {false} means one such event, and the bar was not on at that time.
  window_->On(L"webSite", L"NavigateComplete2", [&](PartEvent& e) {
    enabledBeforeComplete.push_back(e.part.Index() == 1 && Part(L"vsbWeb", 1).Enabled());
  });
  Point(0, 0, true);  // the short page: the bar goes off at once and stays off
  EXPECT_FALSE(Part(L"vsbWeb", 1).Enabled());
  PumpUntilEnds(1, 2);
  EXPECT_EQ(enabledBeforeComplete, std::vector<bool>{false});
  EXPECT_FALSE(Part(L"vsbWeb", 1).Enabled());

  // The short page's own link, to the tall page, loads in the content pane.
  Point(1, 0, false);
  EXPECT_EQ(LastStatus(1), pages.Address(L"tall.htm"));
  Point(1, 0, true);
  PumpUntilEnds(1, 3);
  // tall.htm has now completed twice in the content pane: once from the index, once from the short
  // page's own link.
  EXPECT_EQ(Count(L"1 NavigateComplete2 " + pages.Address(L"tall.htm")), 2u);
  EXPECT_EQ(CountStarting(L"0 NavigateComplete2"), 1u);
  EXPECT_TRUE(Part(L"vsbWeb", 1).Enabled());
}

// An index made of frames: the index pane reports each of its documents, and a link the user
// clicks in a frame opens in the content pane like any link of the index.
TEST_F(frmOnlineTest, ALinkClickedInAFrameOfTheIndexOpensInTheContentPane) {
  OnlinePages pages;
  pages.Serve(L"priceidx.htm", L"frameset.htm");
  pages.Serve(L"links.htm", L"links.htm");
  pages.Serve(L"short.htm", L"short.htm");
  OpenAndWait(L"price");
  PumpUntilEnds(0, 2);  // the frameset and the document in its frame
  EXPECT_EQ(Count(L"0 DocumentComplete " + pages.Address(L"priceidx.htm")), 1u);
  EXPECT_EQ(Count(L"0 DocumentComplete " + pages.Address(L"links.htm")), 1u);
  EXPECT_TRUE(Part(L"webSite", 0).Visible());

  Point(0, 0, false);
  EXPECT_EQ(LastStatus(0), pages.Address(L"short.htm"));
  Point(0, 0, true);
  EXPECT_TRUE(Part(L"webSite", 1).Visible());
  PumpUntilEnds(1, 1);
  EXPECT_EQ(Count(L"1 DocumentComplete " + pages.Address(L"short.htm")), 1u);
  EXPECT_EQ(CountStarting(L"0 NavigateComplete2"), 2u) << "the index pane and its frame keep their pages";
  // The content load left the progress bar cleared.
  EXPECT_EQ(BarValue(), 0);
}

TEST_F(frmOnlineTest, ALinkToAMissingPageHidesTheContentPaneWithoutAMessage) {
  OnlinePages pages;
  OpenIndexOfLinks(pages);
  Point(0, 4, true);
  PumpUntilEnds(1, 1);
  EXPECT_EQ(CountStarting(L"1 NavigateError " + pages.Address(L"missing.htm")), 1u);
  // The content pane hides, the index stays, and no message box appears.
  EXPECT_FALSE(Part(L"webSite", 1).Visible());
  EXPECT_TRUE(Part(L"webSite", 0).Visible());
  EXPECT_EQ(BarValue(), 0);
  EXPECT_TRUE(Boxes().empty());
}

// A frame whose server cannot be reached stays empty in its page: its error is the frame's,
// and the content pane still shows the page's own text. The user clicks through the display.
TEST_F(frmOnlineTest, APageWhoseFrameCannotBeReachedStillShowsItsTextInTheContentPane) {
  OnlinePages pages;
  pages.Serve(L"priceidx.htm", L"links.htm");
  // A port with nothing listening. The placeholder in the served page is replaced with this
  // address, so its frame fails to connect.
  const std::string unreachable = "http://127.0.0.1:" + std::to_string(ClosedPort());
  pages.Serve(L"short.htm", L"frame-unreachable.htm", nullptr, {{"{UNREACHABLE}", unreachable}});
  OpenAndWait(L"price");
  // Client point of the first link, turned into screen coordinates for the real pointer.
  POINT at{6, 10};  // the first link
  ClientToScreen(ViewWindow(0), &at);
  // Moves the real pointer, rests 0.3 seconds, then clicks, so the click arrives as display input
  // instead of sent messages.
  ASSERT_TRUE(StartXdotool(L"mousemove " + std::to_wstring(at.x) + L" " + std::to_wstring(at.y) + L" sleep 0.3 click 1"))
      << "xdotool is installed by the set-up";
  // Waits for one error and two ending reports in pane 1.
  PumpUntil([&] { return CountStarting(L"1 NavigateError ") == 1 && Count(L"1 ProgressChange 0 0") == 2; });
  EXPECT_EQ(Count(L"1 DocumentComplete " + pages.Address(L"short.htm")), 1u);
  EXPECT_EQ(CountStarting(L"1 NavigateError " + std::wstring(unreachable.begin(), unreachable.end())), 1u);
  EXPECT_TRUE(Part(L"webSite", 1).Visible());
  EXPECT_TRUE(Boxes().empty());
  const std::vector<std::uint32_t> shown = Pixels(1, 300, 40);
  // Counts pixels whose low 24 bits are exactly 0xC00000; more than 20 means the page's text was
  // painted.
  EXPECT_GT(std::count_if(shown.begin(), shown.end(), [](std::uint32_t p) { return (p & 0xFFFFFF) == 0xC00000; }), 20)
      << "the page's text is not drawn";
}

TEST_F(frmOnlineTest, WithTheIndexPaneHiddenAContentPageHidesItsPaneOnceLoaded) {
  OnlinePages pages;
  OpenIndexOfLinks(pages);
  Part(L"webSite", 0).SetVisible(false);  // as a failed index page leaves it
  Point(0, 1, true);                       // a link still reaches the content pane
  PumpUntilEnds(1, 1);
  EXPECT_EQ(Count(L"1 NavigateComplete2 " + pages.Address(L"tall.htm")), 1u);
  // After its load the content pane is hidden as well, and the index pane stays hidden.
  EXPECT_FALSE(Part(L"webSite", 1).Visible());
  EXPECT_FALSE(Part(L"webSite", 0).Visible());
}

TEST_F(frmOnlineTest, AnIndexThatRefreshesToAnotherPageKeepsItInTheIndexPane) {
  OnlinePages pages;
  pages.Serve(L"priceidx.htm", L"refresh.htm");
  pages.Serve(L"short.htm", L"short.htm");
  Open(L"price");
  // The refresh brings short.htm into the index pane; its ending report is the pane's second.
  PumpUntil([&] { return Count(L"0 DocumentComplete " + pages.Address(L"short.htm")) == 1; });
  PumpUntilEnds(0, 2);
  EXPECT_TRUE(Part(L"webSite", 0).Visible());
  EXPECT_FALSE(Part(L"webSite", 1).Visible());
  // No event at all from the content pane.
  EXPECT_EQ(CountStarting(L"1 "), 0u);
}

TEST_F(frmOnlineTest, AnIndexReachedThroughARedirectStaysInTheIndexPane) {
  OnlinePages pages;
  pages.Redirect(L"priceidx.htm", pages.Address(L"short.htm"));
  pages.Serve(L"short.htm", L"short.htm");
  OpenAndWait(L"price");
  // The redirected document may be reported under either address, but only one completion in
  // total.
  EXPECT_EQ(Count(L"0 DocumentComplete " + pages.Address(L"short.htm")) +
                Count(L"0 DocumentComplete " + pages.Address(L"priceidx.htm")),
            1u);
  EXPECT_TRUE(Part(L"webSite", 0).Visible());
  EXPECT_FALSE(Part(L"webSite", 1).Visible());
  EXPECT_EQ(CountStarting(L"1 "), 0u);
}

class IndexFailureTest : public frmOnlineTest, public ::testing::WithParamInterface<bool> {};

TEST_P(IndexFailureTest, AFailedIndexHidesItsPaneClearsTheBarAndSaysSoWithOk) {
  OnlinePages pages;  // serves nothing: the index answers 404
  // true: the web server variable points to a closed port, so the connection is refused. false:
  // the suite's server answers 404.
  if (GetParam())
    SetEnvironmentVariableW(deployment::kWebServerVariable,
                            (L"http://127.0.0.1:" + std::to_wstring(ClosedPort())).c_str());
  OpenAndWait(L"price");
  // The message box may come after the ending report, so it is waited for.
  PumpUntil([&] { return !Boxes().empty(); });
  EXPECT_EQ(CountStarting(L"0 NavigateError"), 1u);
  EXPECT_FALSE(Part(L"webSite", 0).Visible());
  EXPECT_FALSE(Part(L"webSite", 1).Visible());
  EXPECT_EQ(BarValue(), 0);
  // Exactly one message, with the text, title and OK-only button checked below.
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, L"无法链接到服务器，请检查 Internet 连接是否正常！");
  EXPECT_EQ(Boxes()[0].title, L"Albrix");
  EXPECT_TRUE(Boxes()[0].onlyOk);
}

INSTANTIATE_TEST_SUITE_P(ClosedPortOr404, IndexFailureTest, ::testing::Bool());

TEST_F(frmOnlineTest, GbkPagesLookTheSameWithTheirCharsetFromHeaderMetaOrNowhere) {
  OnlinePages pages;
  std::vector<std::vector<std::uint32_t>> pictures;
  const struct {
    const wchar_t* fixture;
    const char* header;
  } variants[] = {{L"charset-none.htm", "GBK"}, {L"charset-meta.htm", nullptr}, {L"charset-none.htm", nullptr}};
  for (const auto& variant : variants) {
    pages.Serve(L"priceidx.htm", variant.fixture, variant.header);
    OpenAndWait(L"price");
    ComRef<IDispatch> body = Body(0);
    DISPID id;
    LPOLESTR member = const_cast<LPOLESTR>(L"innerHTML");
    ASSERT_EQ(S_OK, body->GetIDsOfNames(IID_NULL, &member, 1, LOCALE_USER_DEFAULT, &id));
    DISPPARAMS none{};
    VARIANT html;
    VariantInit(&html);
    ASSERT_EQ(S_OK,
              body->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &html, nullptr, nullptr));
    const std::wstring text = TextOf(html);
    VariantClear(&html);
    EXPECT_NE(text.find(L"王堃与李喆谈集邮：朱镕基题词纪念张。"), std::wstring::npos) << text;
    // U+FFFD is what a failed decode leaves; none may appear.
    EXPECT_EQ(text.find(L'\xFFFD'), std::wstring::npos);
    pictures.push_back(Pixels(0, 280, 60));
    // Unloaded so the next variant opens a fresh window against the newly served page.
    window_->Unload();
  }
  // All three pictures must match pixel for pixel.
  EXPECT_EQ(pictures[0], pictures[1]);
  EXPECT_EQ(pictures[0], pictures[2]);
}

TEST_F(frmOnlineTest, TheFocusedPaneOpensNoMenuAndSelectsNothingWhileTheOtherStillDoes) {
  OnlinePages pages;
  OpenIndexOfLinks(pages);
  Point(0, 0, true);
  PumpUntilEnds(1, 1);
  // Ends the hover left on the index by the click.
  Leave(0);
  bool selected = true;
  // The drag focuses the index pane, which then refuses both the selection and the menu.
  EXPECT_FALSE(DragSelectsOrMenuOpens(0, &selected));
  EXPECT_FALSE(selected);
  EXPECT_TRUE(MenuOpens(1)) << "the content pane has not had the focus yet";
  // Focusing the content pane moves the refusal to it.
  EXPECT_FALSE(DragSelectsOrMenuOpens(1, &selected));
  EXPECT_FALSE(selected);
  // Once the focus has moved to the content pane, the index pane opens its menu again, and it
  // refuses again after it is dragged in.
  EXPECT_TRUE(MenuOpens(0));
  EXPECT_FALSE(DragSelectsOrMenuOpens(0, &selected));
  EXPECT_FALSE(selected);
}

struct SizeRow {
  long width, height;
};

class LayoutTest : public frmOnlineTest, public ::testing::WithParamInterface<SizeRow> {};

TEST_P(LayoutTest, PanelsBarsPanesLinesAndTheCloseButtonFollowTheWindowSize) {
  OnlinePages pages;
  pages.Serve(L"priceidx.htm", L"short.htm");
  OpenAndWait(L"price");
  Resize(GetParam().width, GetParam().height);
  ASSERT_EQ(window_->ScaleWidth(), GetParam().width);
  ASSERT_EQ(window_->ScaleHeight(), GetParam().height);
  const long w = GetParam().width, h = GetParam().height;
  auto& stateBar = window_->Get<PictureBox>(L"pbxStateBar");
  EXPECT_EQ(stateBar.Top(), h - stateBar.Height());
  EXPECT_EQ(stateBar.Width(), w);
  auto& index = window_->Get<PictureBox>(L"pbxFrame", 0);
  auto& content = window_->Get<PictureBox>(L"pbxFrame", 1);
  // Panels start 20 pixels down and end 10 above the state bar (height less bar less 30). The
  // content panel begins at x 350 and leaves 15 on the right, so it is 535 wide at 900.
  EXPECT_EQ(index.Height(), h - stateBar.Height() - 30);
  EXPECT_EQ(content.Left(), 350);
  EXPECT_EQ(content.Top(), 20);
  EXPECT_EQ(content.Width(), w - 350 - 15);
  EXPECT_EQ(content.Height(), index.Height());
  for (int i = 0; i < 2; ++i) {
    auto& panel = window_->Get<PictureBox>(L"pbxFrame", i);
    auto& bar = Part(L"vsbWeb", i);
    auto& web = Part(L"webSite", i);
    // Each scroll bar fills its panel's right side from top to bottom. The web view starts at (10,
    // 10), stops 11 pixels short of the bar and 10 above the panel's bottom.
    EXPECT_EQ(bar.Left(), panel.ScaleWidth() - bar.Width());
    EXPECT_EQ(bar.Top(), 0);
    EXPECT_EQ(bar.Height(), panel.ScaleHeight());
    EXPECT_EQ(web.Left(), 10);
    EXPECT_EQ(web.Top(), 10);
    EXPECT_EQ(web.Width(), bar.Left() - 21);
    EXPECT_EQ(web.Height(), panel.ScaleHeight() - 20);
    RECT placed;
    GetWindowRect(web.Window(), &placed);
    // The real window rectangle, mapped into the panel, must match the properties, so the
    // placement reached the window itself.
    MapWindowPoints(nullptr, panel.Window(), reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, 10);
    EXPECT_EQ(placed.bottom, panel.ScaleHeight() - 10);
  }
  for (int i = 0; i < 2; ++i) EXPECT_EQ(window_->Get<Line>(L"Line1", i).X2, w);
  auto& exit = Part(L"cmdExit");
  EXPECT_EQ(exit.Left(), w - exit.Width() - 300);

  // Each panel's outline, one pixel wide, in its last column and row too.
  UpdateWindow(window_->Window());
  auto& panel = window_->Get<PictureBox>(L"pbxFrame", 1);
  RedrawWindow(panel.Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  HDC dc = GetDC(panel.Window());
  const long bottom = panel.Height() - 1;  // the last column lies under the scroll bar
  // Outline at the left edge and in the bottom and top rows, and white inside.
  EXPECT_EQ(GetPixel(dc, 0, bottom / 2), RGB(0xB5, 0xBA, 0xCE));
  EXPECT_EQ(GetPixel(dc, 5, bottom), RGB(0xB5, 0xBA, 0xCE));
  EXPECT_EQ(GetPixel(dc, 5, 0), RGB(0xB5, 0xBA, 0xCE));
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(0xFF, 0xFF, 0xFF));
  ReleaseDC(panel.Window(), dc);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LayoutTest, ::testing::Values(SizeRow{900, 650}, SizeRow{700, 480}));

class CloseButtonTest : public frmOnlineTest, public ::testing::WithParamInterface<SizeRow> {};

// Read from the window as it shows, the progress bar shown as after a clicked link: at the
// window's first size, narrower or wider, the close button shows whole, just as it draws
// itself, caption and all.
TEST_P(CloseButtonTest, NothingInTheBottomBarHidesTheCloseButtonOrItsCaption) {
  OnlinePages pages;
  pages.Serve(L"priceidx.htm", L"short.htm");
  OpenAndWait(L"price");
  // Shown by hand, as a clicked link shows it, so it sits in the bottom bar while the button is
  // checked.
  Part(L"proLoadPro").SetVisible(true);
  Resize(GetParam().width, GetParam().height);
  HWND window = window_->Window();
  // Brought to the top and repainted so the capture holds this window's own pixels.
  SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  WindowCapture shown(window, GetParam().width, GetParam().height);
  RECT button;
  GetWindowRect(Part(L"cmdExit").Window(), &button);
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&button), 2);
  const int width = button.right - button.left, height = button.bottom - button.top;
  // The button drawn on its own at its own size: what the screen should show.
  const auto drawn = ViewPixels(Part(L"cmdExit").Object(), width, height);

  int hidden = 0, strokes = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const COLORREF c = shown.At(button.left + x, button.top + y);
      const std::uint32_t own = drawn[y * width + x];
      // Any screen pixel unlike the button's own drawing counts as hidden.
      hidden += c != RGB((own >> 16) & 0xFF, (own >> 8) & 0xFF, own & 0xFF);
      // The caption's dark grey strokes, inside the border and the focus rectangle.
      const int darkest = std::min({GetRValue(c), GetGValue(c), GetBValue(c)});
      const int lightest = std::max({GetRValue(c), GetGValue(c), GetBValue(c)});
      const bool inner = x >= 5 && x < width - 5 && y >= 5 && y < height - 5;
      // Lightest channel below 0xA0 with channels within 0x20 of each other, at least 5 pixels in
      // from each edge.
      strokes += inner && lightest < 0xA0 && lightest - darkest < 0x20;
    }
  EXPECT_EQ(hidden, 0);
  // No hidden pixel and over 40 stroke pixels: the button and its caption show whole.
  EXPECT_GT(strokes, 40);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CloseButtonTest,
                         ::testing::Values(SizeRow{780, 540}, SizeRow{700, 480}, SizeRow{620, 480},
                                           SizeRow{900, 650}));

TEST_F(frmOnlineTest, TheCloseButtonUnloadsTheWindowAndDropsItsDocuments) {
  OnlinePages pages;
  pages.Serve(L"priceidx.htm", L"short.htm");
  OpenAndWait(L"price");
  HWND button = Part(L"cmdExit").Window();
  // Press and release sent straight to the button.
  SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  PumpUntil([&] { return !window_->Loaded(); });
  EXPECT_FALSE(window_->Loaded());
}

// A picture of both panes, the content pane's bar enabled and the progress bar shown, kept as a
// build artefact.
TEST_F(frmOnlineTest, Picture) {
  OnlinePages pages;
  OpenIndexOfLinks(pages);
  Point(0, 1, true);
  PumpUntilEnds(1, 1);
  Leave(0);
  VARIANT v;
  V_VT(&v) = VT_I4;
  V_I4(&v) = 100;
  // Fixed progress values and bar text, so the picture shows a part-filled progress bar.
  Part(L"proLoadPro").Put(L"Max", v);
  V_I4(&v) = 60;
  Part(L"proLoadPro").Put(L"Value", v);
  V_VT(&v) = VT_BSTR;
  V_BSTR(&v) = SysAllocString(L"#%#");
  Part(L"proLoadPro").Put(L"BarText", v);
  VariantClear(&v);
  // Makes sure the picture shows the content bar enabled.
  ASSERT_TRUE(Part(L"vsbWeb", 1).Enabled());
  EXPECT_TRUE(SaveWindowPicture(window_->Window(), SCREENSHOT_FILE));
}

}  // namespace
}  // namespace albrix::test

// The HTML view's navigations against the suite's HTTP server: the order of its events,
// cancelling, links resolved against the final URL, charsets, the body's sizes.
// winsock2.h goes before windows.h.
#include "support/ClosedPort.h"

#include <urlmon.h>

#include <algorithm>

#include "WebViewHost.h"

namespace albrix::test {
namespace {

using Strings = std::vector<std::wstring>;

class WebViewNavigationTest : public WebViewHost {};

// Navigations that end in a page and those that end in an error, with all they report.
TEST_F(WebViewNavigationTest, EachKindOfNavigationReportsInItsOwnOrder) {
  // Serve returns a URL on the suite's server for the given body. missing names a file that is not
  // served, and refused uses the port ClosedPort returns.
  const std::wstring page = Serve("<html><body><p>served</p></body></html>");
  const std::wstring missing = server_ + L"web-no-such-page.htm";
  const std::wstring refused = L"http://127.0.0.1:" + std::to_wstring(ClosedPort()) + L"/x.htm";
  const std::wstring about = L"about:<p>here</p>";
  // Each row holds a URL and the exact event list after events_ is cleared. A page gets
  // NavigateComplete2 and DocumentComplete, while an error gets NavigateError with its code; the
  // refused and file rows have no progress step before the error.
  struct Row {
    std::wstring url;
    Strings expected;
  } rows[] = {
      {about,
       {L"BeforeNavigate2 " + about, L"ProgressChange +", L"NavigateComplete2 " + about, L"DocumentComplete " + about,
        L"ProgressChange -1", L"ProgressChange 0 0"}},
      {page,
       {L"BeforeNavigate2 " + page, L"ProgressChange +", L"NavigateComplete2 " + page, L"DocumentComplete " + page,
        L"ProgressChange -1", L"ProgressChange 0 0"}},
      {missing,
       {L"BeforeNavigate2 " + missing, L"ProgressChange +", L"NavigateError " + missing + L" 404", L"ProgressChange -1",
        L"ProgressChange 0 0"}},
      {refused,
       {L"BeforeNavigate2 " + refused, L"NavigateError " + refused + L" -2146697212", L"ProgressChange -1",
        L"ProgressChange 0 0"}},
      {L"file:///etc/passwd",
       {L"BeforeNavigate2 file:///etc/passwd", L"NavigateError file:///etc/passwd -2146697203", L"ProgressChange -1",
        L"ProgressChange 0 0"}},
  };
  for (const Row& row : rows) {
    events_.clear();
    NavigateAndWait(A(), L"webA", row.url);
    EXPECT_EQ(Events(L"webA"), row.expected) << row.url;
    const std::wstring html = GetText(Body(A()).get(), kInnerHtml);
    // A failed row is recognised by its third-from-last expected event. Every row ends in
    // ProgressChange -1 and ProgressChange 0 0, so the event before them is NavigateError or
    // DocumentComplete. A failure must leave the body empty, and a success must not.
    const bool failed = row.expected[row.expected.size() - 3].compare(0, 13, L"NavigateError") == 0;
    EXPECT_EQ(failed, html.empty()) << row.url << ": " << html;
    // Even after an error, LocationURL is the requested URL.
    EXPECT_EQ(GetText(A(), kLocationUrl), row.url);
  }
}

// Answers that break off halfway through their Content-Length, closed in order or reset, and
// two beyond the size limit (with and without a Content-Length). Each ends in NavigateError,
// never DocumentComplete, and shows nothing of what came.
TEST_F(WebViewNavigationTest, ABrokenOrOversizedAnswerIsANavigateErrorWithNothingShown) {
  // page has 200000 bytes of text, enough to be broken off halfway; huge has (32 << 20) + 1 =
  // 33554433 bytes of x plus its markup.
  const std::string page = "<html><body><p>" + std::string(200000, 'x') + "</p></body></html>";
  const std::string huge = "<html><body><p>" + std::string((32 << 20) + 1, 'x') + "</p></body></html>";
  // Turns a served URL into server_ + special/<kind>/ + everything after its last slash; for
  // example, .../p.htm with reset becomes server_ + special/reset/p.htm.
  auto special = [&](const std::wstring& url, const wchar_t* kind) {
    return server_ + L"special/" + kind + L"/" + url.substr(url.rfind(L'/') + 1);
  };
  const std::wstring big = Serve(huge);
  // The code expected after the URL in every row except the reset one, as a signed decimal just as
  // the events print it.
  const std::wstring failure = L" " + std::to_wstring(INET_E_DOWNLOAD_FAILURE);
  // A reset may come before the headers are read: then the server is as good as unreachable.
  const struct {
    std::wstring url;
    bool anyCode;
  } rows[] = {{special(Serve(page), L"halfway"), false},
              {special(Serve(page), L"reset"), true},
              {big, false},
              {special(big, L"nolength"), false}};
  for (const auto& row : rows) {
    // Each row starts from a page with text, so an empty body afterwards shows that the broken
    // answer replaced it with nothing rather than leaving the old text.
    NavigateAndWait(A(), L"webA", L"about:<p>before</p>");
    events_.clear();
    NavigateAndWait(A(), L"webA", row.url);
    const Strings events = Events(L"webA");
    ASSERT_GE(events.size(), 3u) << row.url;
    const std::wstring error = L"NavigateError " + row.url;
    // As in the table above, the NavigateError is the third event from the end, before the two
    // closing ProgressChange events; for a reset only the part up to the URL is compared, so any
    // code passes.
    const std::wstring& reported = events[events.size() - 3];
    if (row.anyCode)
      EXPECT_EQ(reported.compare(0, error.size(), error), 0) << reported;
    else
      EXPECT_EQ(reported, error + failure);
    for (const auto& e : events) EXPECT_EQ(e.find(L"DocumentComplete"), std::wstring::npos) << row.url;
    EXPECT_TRUE(GetText(Body(A()).get(), kInnerHtml).empty()) << row.url;
  }
}

TEST_F(WebViewNavigationTest, BeforeNavigate2ComesInsideTheCallAndTheRestFromTheMessageLoop) {
  // Navigate returns once BeforeNavigate2 has fired inside it; the remaining events arrive only
  // while PumpUntilDone runs the message loop.
  Navigate(A(), L"about:x");
  EXPECT_EQ(Events(L"webA"), Strings{L"BeforeNavigate2 about:x"});
  PumpUntilDone(L"webA");
  EXPECT_EQ(Events(L"webA").back(), L"ProgressChange 0 0");
}

TEST_F(WebViewNavigationTest, CancelInBeforeNavigate2StopsTheNavigationAndKeepsThePage) {
  NavigateAndWait(A(), L"webA", L"about:<b>kept</b>");
  // onEvent runs for each event; setting the by-reference argument 1 to true cancels only the
  // navigation whose URL contains "cancel".
  onEvent = [](const wchar_t*, PartEvent& e) {
    if (e.name == L"BeforeNavigate2" && Str(e.Arg(0)).find(L"cancel") != std::wstring::npos)
      V_BOOL(V_VARIANTREF(&e.Arg(1))) = VARIANT_TRUE;
  };
  events_.clear();
  // Started without waiting; the next NavigateAndWait drives the loop. The expected 7 events are
  // the canceled one's single BeforeNavigate2 plus the 6 of a completed about: navigation.
  Navigate(A(), Serve("<p>never</p>", "-cancel.htm"));
  NavigateAndWait(A(), L"webA", L"about:<i>next</i>");
  const Strings events = Events(L"webA");
  ASSERT_EQ(events.size(), 7u);
  EXPECT_NE(events[0].find(L"cancel"), std::wstring::npos);
  EXPECT_EQ(events[1], L"BeforeNavigate2 about:<i>next</i>");
  EXPECT_EQ(GetText(Body(A()).get(), kInnerHtml), L"<i>next</i>");
}

TEST_F(WebViewNavigationTest, ANewNavigationEndsTheRunningOneWithNothingOfTheOldAfterIt) {
  // A 300000-byte body keeps the first navigation running while the second starts at once; only
  // the first one's BeforeNavigate2 may appear, and every later event belongs to the second.
  const std::wstring slow = Serve(std::string(300000, 'x'));
  Navigate(A(), slow);
  Navigate(A(), L"about:second");
  PumpUntilDone(L"webA");
  const Strings events = Events(L"webA");
  EXPECT_EQ(events, (Strings{L"BeforeNavigate2 " + slow, L"BeforeNavigate2 about:second", L"ProgressChange +",
                             L"NavigateComplete2 about:second", L"DocumentComplete about:second", L"ProgressChange -1",
                             L"ProgressChange 0 0"}));
}

// The online window's way: the index pane cancels a clicked link and opens it in the other pane.
TEST_F(WebViewNavigationTest, ANavigationStartedInsideAnotherViewsBeforeNavigate2RunsInThatView) {
  const std::wstring page = Serve("<p>content</p>");
  // When webA's BeforeNavigate2 fires, it is canceled and the same URL is navigated in B from
  // inside the handler, with the flags argument 14.
  onEvent = [this](const wchar_t* view, PartEvent& e) {
    if (std::wstring(view) == L"webA" && e.name == L"BeforeNavigate2") {
      V_BOOL(V_VARIANTREF(&e.Arg(1))) = VARIANT_TRUE;
      VARIANT url = Bstr(Str(e.Arg(0)));
      Call(B(), kNavigate2, DISPATCH_METHOD, {url, Long(14)});
      // Frees the BSTR that Bstr made, once Call has returned.
      VariantClear(&url);
    }
  };
  Navigate(A(), page);
  PumpUntilDone(L"webB");
  // webA shows only its canceled BeforeNavigate2, and webB shows the full sequence of a successful
  // navigation.
  EXPECT_EQ(Events(L"webA"), Strings{L"BeforeNavigate2 " + page});
  EXPECT_EQ(Events(L"webB"), (Strings{L"BeforeNavigate2 " + page, L"ProgressChange +", L"NavigateComplete2 " + page,
                                      L"DocumentComplete " + page, L"ProgressChange -1", L"ProgressChange 0 0"}));
  EXPECT_EQ(GetText(Body(B()).get(), kInnerHtml), L"<p>content</p>");
}

// One link a line (14 px each in the template's style); hovering shows the very URL a click
// hands to BeforeNavigate2, resolved against the page's URL after the server's redirect.
TEST_F(WebViewNavigationTest, LinksResolveAgainstTheFinalUrlAndHoverShowsWhatAClickNavigatesTo) {
  // The page lives in a folder under the executable's test-http\files. Requesting it without a
  // trailing slash completes at base, which has the slash, and that is the URL the links resolve
  // against.
  const std::wstring folder = ExeFolder() + L"test-http\\files\\web-redirect";
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::string links[] = {"page.htm",           "../up.htm",
                               "/root/a.htm",        "http://example.invalid/abs.htm",
                               "?q=1&r=2",           "sub/./x/../y.htm#part",
                               "javascript:alert(1)"};
  std::string html =
      "<html><head><style>A{ COLOR: #000000; TEXT-DECORATION: none } BODY{ FONT-SIZE: 12px; "
      "line-height: 14px; margin: 0 }</style></head><body>";
  for (const auto& link : links) html += "<div><a href=\"" + link + "\" target=\"_blank\">LINKLINK</a></div>";
  ASSERT_TRUE(WriteBytes(folder + L"\\index.html", html + "</body></html>"));
  const std::wstring base = server_ + L"web-redirect/";
  // Worked example: sub/./x/../y.htm#part drops the "." and the "x/.." and becomes base +
  // sub/y.htm#part; ../up.htm climbs out of web-redirect to server_ + up.htm. The empty entry
  // marks the javascript: link.
  const std::wstring expected[] = {base + L"page.htm",
                                   server_ + L"up.htm",
                                   server_ + L"root/a.htm",
                                   L"http://example.invalid/abs.htm",
                                   base + L"?q=1&r=2",
                                   base + L"sub/y.htm#part",
                                   L""};
  NavigateAndWait(A(), L"webA", server_ + L"web-redirect");
  EXPECT_EQ(Events(L"webA")[2], L"NavigateComplete2 " + base);
  // From here every click's navigation is canceled, so the page stays and the next link is still
  // in its place.
  onEvent = [](const wchar_t*, PartEvent& e) {
    if (e.name == L"BeforeNavigate2") V_BOOL(V_VARIANTREF(&e.Arg(1))) = VARIANT_TRUE;
  };
  for (std::size_t i = 0; i < std::size(links); ++i) {
    events_.clear();
    // Link i fills the rows 14*i to 14*i + 13; y = 14*i + 7 is its middle, for example 35 for the
    // third link (i = 2).
    const LPARAM at = MAKELPARAM(5, 14 * i + 7);
    SendMessageW(WindowA(), WM_MOUSEMOVE, 0, at);
    SendMessageW(WindowA(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(WindowA(), WM_LBUTTONUP, 0, at);
    SendMessageW(WindowA(), WM_MOUSELEAVE, 0, 0);
    // A javascript: link brings neither a status text nor a BeforeNavigate2. The others show the
    // URL on hover, ask with that same URL on click, and clear the status on leave.
    if (expected[i].empty()) {
      EXPECT_EQ(Events(L"webA"), Strings{}) << links[i].c_str();
    } else {
      EXPECT_EQ(Events(L"webA"),
                (Strings{L"StatusTextChange " + expected[i], L"BeforeNavigate2 " + expected[i], L"StatusTextChange "}))
          << links[i].c_str();
    }
  }
  // Removes the written page and its folder, so later runs start without them.
  DeleteFileW((folder + L"\\index.html").c_str());
  RemoveDirectoryW(folder.c_str());
}

TEST_F(WebViewNavigationTest, APressedButtonGivesTheViewTheFocusBeforeTheClickActs) {
  NavigateAndWait(A(), L"webA", L"about:<body style='margin:0'><a href='http://x.invalid/'>LINKLINK</a>");
  // The focus starts on the form's window, so the view holding it afterwards can only come from
  // the button press.
  SetFocus(form_->Window());
  HWND focusedAtNavigation = nullptr;
  onEvent = [&](const wchar_t*, PartEvent& e) {
    if (e.name == L"BeforeNavigate2") {
      focusedAtNavigation = GetFocus();
      V_BOOL(V_VARIANTREF(&e.Arg(1))) = VARIANT_TRUE;
    }
  };
  // The focus moves at button-down already, and is still the view's when the button-up leads to
  // BeforeNavigate2.
  SendMessageW(WindowA(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(GetFocus(), WindowA());
  SendMessageW(WindowA(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(focusedAtNavigation, WindowA());
}

// The same text in GBK with its charset from the HTTP header, from a META element, or from
// nowhere (the system code page); UTF-8 only where a header or META says so.
TEST_F(WebViewNavigationTest, PageTextIsDecodedByHeaderThenMetaThenTheSystemCodePage) {
  const std::wstring text = L"邮票目录：甲乙丙丁，一二三。";
  // The size asked for with length -1 counts the terminating null, so the string is sized n - 1
  // and holds only the text's bytes.
  auto encode = [&](UINT codePage) {
    int n = WideCharToMultiByte(codePage, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(n - 1, '\0');
    WideCharToMultiByte(codePage, 0, text.c_str(), -1, bytes.data(), n, nullptr, nullptr);
    return bytes;
  };
  const std::string gbk = encode(936), utf8 = encode(CP_UTF8);
  // Turns a served URL into server_ + special/charset/<name>/ + its file name, the same way
  // special does in the test above.
  auto charset = [&](const std::wstring& url, const std::wstring& name) {
    return server_ + L"special/charset/" + name + L"/" + url.substr(url.rfind(L'/') + 1);
  };
  // The same text reached five ways: GBK labelled by header, GBK labelled by META http-equiv
  // gb2312, GBK with no label, UTF-8 by a header that outweighs a META saying gbk, and UTF-8 by
  // META charset.
  const std::wstring urls[] = {
      charset(Serve("<p>" + gbk + "</p>"), L"GBK"),
      Serve("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\"></head><p>" + gbk +
            "</p>"),
      Serve("<p>" + gbk + "</p>"),
      charset(Serve("<html><head><meta charset=\"gbk\"></head><p>" + utf8 + "</p>"), L"utf-8"),
      Serve("<html><head><meta charset=\"UTF-8\"></head><p>" + utf8 + "</p>"),
  };
  // Every page must also lay out to the first page's scroll height; -1 means no height has been
  // taken yet.
  long height = -1;
  for (const auto& url : urls) {
    NavigateAndWait(A(), L"webA", url);
    EXPECT_EQ(GetText(Body(A()).get(), kInnerHtml), L"<p>" + text + L"</p>") << url;
    const long h = GetLong(Body(A()).get(), kScrollHeight);
    if (height >= 0) {
      EXPECT_EQ(h, height) << url;
    }
    height = h;
  }
}

TEST_F(WebViewNavigationTest, ScrollTopStaysBetweenZeroAndTheOverflow) {
  std::wstring lines;
  for (int i = 0; i < 60; ++i) lines += L"行<BR>";
  NavigateAndWait(A(), L"webA", Template());
  ComRef<IDispatch> body = Body(A());
  ASSERT_EQ(S_OK, Call(body.get(), kInnerHtml, DISPATCH_PROPERTYPUT, {Bstr(lines)}));
  // The template's body is 300 px high. Sixty lines of 14 px plus 8 make 848, so the largest
  // scrollTop is 848 - 300 = 548.
  EXPECT_EQ(GetLong(body.get(), kClientHeight), 300);
  EXPECT_EQ(GetLong(body.get(), kScrollHeight), 60 * 14 + 8);  // the body's bottom margin
  const long most = 60 * 14 + 8 - 300;
  // Each pair is a value put and the value read back: a value in range is kept, one below zero
  // becomes 0, and one past the overflow becomes 548.
  const long rows[][2] = {{50, 50}, {-5, 0}, {most + 100, most}, {most, most}, {0, 0}};
  for (const auto& row : rows) {
    ASSERT_EQ(S_OK, Call(body.get(), kScrollTop, DISPATCH_PROPERTYPUT, {Long(row[0])}));
    EXPECT_EQ(GetLong(body.get(), kScrollTop), row[1]) << row[0];
  }
}

// The knowledge window keeps the document and body it took at the first DocumentComplete.
TEST_F(WebViewNavigationTest, TheDocumentAndItsBodyStayTheSameObjectsAcrossNavigations) {
  NavigateAndWait(A(), L"webA", L"about:<p>one</p>");
  ComRef<IDispatch> document = Object(A(), kDocument);
  ComRef<IDispatch> body = Body(A());
  NavigateAndWait(A(), L"webA", L"about:<p>two</p>");
  // Compares the interface pointers themselves; the body kept from the first page then shows the
  // second page's HTML.
  EXPECT_EQ(Object(A(), kDocument).get(), document.get());
  EXPECT_EQ(Body(A()).get(), body.get());
  EXPECT_EQ(GetText(body.get(), kInnerHtml), L"<p>two</p>");
}

TEST_F(WebViewNavigationTest, AMetaRefreshWithAUrlNavigatesTheSameView) {
  const std::wstring target = Serve("<p>arrived</p>");
  // The refresh URL is only the target's file name, relative to the first page; narrowing it
  // character by character holds for ASCII names.
  const std::wstring name = target.substr(target.rfind(L'/') + 1);
  const std::string narrow(name.begin(), name.end());
  const std::wstring first =
      Serve("<html><head><meta http-equiv=refresh content=\"0; URL=" + narrow + "\"></head></html>");
  Navigate(A(), first);
  PumpUntilDone(L"webA", 2);
  const Strings events = Events(L"webA");
  // Exactly one BeforeNavigate2 for the target: the refresh navigates once, and in this view.
  EXPECT_EQ(std::count(events.begin(), events.end(), L"BeforeNavigate2 " + target), 1);
  EXPECT_EQ(GetText(Body(A()).get(), kInnerHtml), L"<p>arrived</p>");
}

// A refresh after one second comes no sooner: the page stays shown that long.
TEST_F(WebViewNavigationTest, AMetaRefreshWaitsItsDelay) {
  const std::wstring target = Serve("<p>arrived</p>");
  const std::string name(target.begin() + static_cast<std::ptrdiff_t>(target.rfind(L'/') + 1), target.end());
  const std::wstring first = Serve("<html><head><meta http-equiv=refresh content=\"1; URL=" + name + "\"></head></html>");
  // Tick counts of the first page's DocumentComplete and of the target's BeforeNavigate2; asked
  // stays 0 if the refresh never comes.
  DWORD completed = 0, asked = 0;
  onEvent = [&](const wchar_t*, PartEvent& e) {
    if (e.name == L"DocumentComplete" && Str(e.Arg(0)) == first) completed = GetTickCount();
    if (e.name == L"BeforeNavigate2" && Str(e.Arg(0)) == target) asked = GetTickCount();
  };
  Navigate(A(), first);
  PumpUntilDone(L"webA", 2);
  ASSERT_NE(asked, 0u);
  // The 900 ms bound, rather than 1000, leaves room for GetTickCount's coarse steps; unsigned
  // subtraction gives the elapsed milliseconds even across a wrap of the counter.
  EXPECT_GE(asked - completed, 900u) << "the refresh came after so many ms";
  EXPECT_EQ(GetText(Body(A()).get(), kInnerHtml), L"<p>arrived</p>");
}

}  // namespace
}  // namespace albrix::test

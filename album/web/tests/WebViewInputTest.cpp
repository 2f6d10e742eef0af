// The HTML view under the user's hand: hovered links, the right-click menu, drag selection,
// the document events that refuse them, and what repeated use costs in window-system objects.
#include <algorithm>

#include "../../../controls/base/activex/tests/GuiObjectCount.h"
#include "ComObject.h"
#include "WebViewHost.h"

namespace albrix::test {
namespace {

// A sink of the document's events that answers `answer` to each and counts them.
class DocumentSink final : public ComObject<IDispatch> {
 public:
  // Holds the answer every Invoke gives as a VT_BOOL, so one sink either refuses or allows
  // whatever the document's events ask about; the type-information methods report nothing.
  explicit DocumentSink(bool answer) : ComObject(IID_IDispatch), answer_(answer) {}
  STDMETHODIMP GetTypeInfoCount(UINT* count) override { return *count = 0, S_OK; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  // Records the DISPID before writing the answer, so a test can check which events fired and in
  // what order; when no result variant is passed, the call is still counted.
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override {
    calls.push_back(id);
    if (result) V_VT(result) = VT_BOOL, V_BOOL(result) = answer_ ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  // Every DISPID Invoke was called with, in arrival order, duplicates kept.
  std::vector<DISPID> calls;

 private:
  bool answer_;
};

class WebViewInputTest : public WebViewHost {
 protected:
  // The view drawn into a memory bitmap, as its container would print it.
  std::vector<COLORREF> Pixels(IDispatch* view, int width = 400, int height = 300) {
    // Draws through IViewObject into a bitmap compatible with the screen and reads it back with
    // GetPixel row by row, so index y*width + x is the point (x, y). The old bitmap goes back into
    // the DC before the new one is deleted, and the DC, bitmap and screen DC made here are all
    // released, which the leak test below depends on.
    ComRef<IViewObject> drawing;
    view->QueryInterface(IID_IViewObject, drawing.put_void());
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECTL bounds{0, 0, width, height};
    drawing->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, dc, &bounds, nullptr, nullptr, 0);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) pixels.push_back(GetPixel(dc, x, y));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return pixels;
  }
  static long Count(const std::vector<COLORREF>& pixels, COLORREF colour) {
    return static_cast<long>(std::count(pixels.begin(), pixels.end(), colour));
  }
  // Finds the document's WebDocumentEvents connection point and advises the sink on it; the tests
  // here leave the returned cookie unused.
  DWORD ConnectSink(IDispatch* view, DocumentSink* sink) {
    ComRef<IDispatch> document = Object(view, kDocument);
    ComRef<IConnectionPointContainer> container = document.As<IConnectionPointContainer>(IID_IConnectionPointContainer);
    ComRef<IConnectionPoint> point;
    EXPECT_EQ(S_OK, container->FindConnectionPoint(DIID_WebDocumentEvents, point.put()));
    DWORD cookie = 0;
    EXPECT_EQ(S_OK, point->Advise(sink, &cookie));
    return cookie;
  }
  void LoadText() {
    // Loads the template, then replaces the body with two lines of text split by a BR, so the
    // fixed coordinates of the drag and right-click below land on text near the top-left.
    NavigateAndWait(A(), L"webA", Template());
    ASSERT_EQ(S_OK, Call(Body(A()).get(), kInnerHtml, DISPATCH_PROPERTYPUT,
                         {Bstr(L"集邮知识：邮票的分类与鉴别方法。<BR>第二行文字。")}));
  }
  void DragAcrossText() {
    // Sent rather than posted, so each message is handled before SendMessageW returns and the
    // selection exists when this method ends; the drag goes from (1,5) down to (150,20), and the
    // button-up ends it.
    SendMessageW(WindowA(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 5));
    SendMessageW(WindowA(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, 6));
    SendMessageW(WindowA(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(150, 20));
    SendMessageW(WindowA(), WM_LBUTTONUP, 0, MAKELPARAM(150, 20));
  }
  // Right-clicks the text; true when a menu opened (it is closed again at once).
  bool MenuOpensOnRightClick() {
    // -1 means no menu was seen; CloseMenu replaces it with the menu's item count.
    menuItems_ = -1;
    // The sent WM_CONTEXTMENU does not return while the menu is open, so a thread timer (no
    // window) ticking every 20 ms inside the menu's loop is what reads the menu and closes it.
    UINT_PTR timer = SetTimer(nullptr, 0, 20, CloseMenu);
    POINT at{20, 5};
    // WM_CONTEXTMENU carries screen coordinates, whereas the button messages carry client ones.
    ClientToScreen(WindowA(), &at);
    SendMessageW(WindowA(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 5));
    SendMessageW(WindowA(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(WindowA()), MAKELPARAM(at.x, at.y));
    KillTimer(nullptr, timer);
    // A menu whose HMENU cannot be read still counts as opened, with 0 items.
    return menuItems_ >= 0;
  }
  static void CALLBACK CloseMenu(HWND, UINT, UINT_PTR, DWORD) {
    // Ticks that come before a menu is visible do nothing. On the first tick with a visible menu,
    // CloseMenu records the item count through MN_GETHMENU, and EndMenu closes the menu so the
    // sent message can return.
    HWND menu = FindWindowW(L"#32768", nullptr);
    if (!menu || !IsWindowVisible(menu)) return;
    HMENU handle = reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0));
    menuItems_ = handle ? GetMenuItemCount(handle) : 0;
    EndMenu();
  }
  // Static because the timer callback has no object to reach; inline so it needs no definition
  // outside the class.
  static inline int menuItems_ = -1;
};

TEST_F(WebViewInputTest, WithoutHandlersRightClickOpensTheMenuAndDraggingSelects) {
  LoadText();
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  // Before any drag no pixel has the system highlight colour; after the drag more than 100 do,
  // which is taken as the selection being drawn.
  EXPECT_EQ(Count(Pixels(A()), highlight), 0);
  DragAcrossText();
  EXPECT_GT(Count(Pixels(A()), highlight), 100);
  EXPECT_TRUE(MenuOpensOnRightClick());
  EXPECT_EQ(menuItems_, 2);  // 复制, 全选
}

// A sent release would open a menu nobody closes; a queued one is where the pointer was.
TEST_F(WebViewInputTest, AReleasedRightButtonFromTheInputQueueOpensTheMenuAndASentOneDoesNot) {
  LoadText();
  POINT at;
  GetCursorPos(&at);
  ScreenToClient(WindowA(), &at);
  menuItems_ = -1;
  UINT_PTR timer = SetTimer(nullptr, 0, 20, CloseMenu);
  // Offset by (7,3) from the real pointer position; menuItems_ still being -1 afterwards shows
  // that no menu opened during the send.
  SendMessageW(WindowA(), WM_RBUTTONUP, 0, MAKELPARAM(at.x + 7, at.y + 3));
  EXPECT_EQ(menuItems_, -1);
  // Posted at the pointer's own client position. PumpUntil dispatches it and keeps pumping until
  // CloseMenu has seen the menu, so the timer must live until then.
  PostMessageW(WindowA(), WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  PumpUntil([] { return menuItems_ >= 0; });
  KillTimer(nullptr, timer);
  EXPECT_EQ(menuItems_, 2);
}

TEST_F(WebViewInputTest, HandlersAnsweringFalseSuppressMenuAndSelectionOnLaterPagesToo) {
  auto* sink = new DocumentSink(false);
  // keep owns the sink for the length of the test, so the raw pointer sink stays valid for the
  // checks below.
  ComRef<IDispatch> keep = ComRef<IDispatch>::Adopt(sink);
  // Connected once, before either page loads; the loop checks that the refusals still hold after
  // the second navigation.
  ConnectSink(A(), sink);
  for (int page = 0; page < 2; ++page) {
    LoadText();
    // Cleared after loading, so only the events of the drag and the right-click remain.
    sink->calls.clear();
    DragAcrossText();
    EXPECT_EQ(Count(Pixels(A()), GetSysColor(COLOR_HIGHLIGHT)), 0);
    EXPECT_FALSE(MenuOpensOnRightClick());
    EXPECT_EQ(sink->calls, (std::vector<DISPID>{2, 1}));  // onselectstart once per drag, oncontextmenu
  }
}

TEST_F(WebViewInputTest, HandlersAnsweringTrueLeaveMenuAndSelectionAlone) {
  auto* sink = new DocumentSink(true);
  ComRef<IDispatch> keep = ComRef<IDispatch>::Adopt(sink);
  ConnectSink(A(), sink);
  LoadText();
  DragAcrossText();
  // With the sink answering true, the view behaves as it does with no handler: the highlight is
  // drawn and the menu opens.
  EXPECT_GT(Count(Pixels(A()), GetSysColor(COLOR_HIGHLIGHT)), 100);
  EXPECT_TRUE(MenuOpensOnRightClick());
}

TEST_F(WebViewInputTest, AHoveredLinkTurnsRedAndBlackAgainWhenThePointerLeaves) {
  NavigateAndWait(A(), L"webA", Template());
  ASSERT_EQ(S_OK, Call(Body(A()).get(), kInnerHtml, DISPATCH_PROPERTYPUT,
                       {Bstr(L"<a href=\"http://x.invalid/\">链接链接链接</a>")}));
  // The link starts black with no red pixels and turns wholly red under the pointer. After
  // WM_MOUSELEAVE it has exactly as many black pixels as before, so the hover leaves nothing
  // behind.
  const COLORREF red = RGB(255, 0, 0), black = RGB(0, 0, 0);
  auto before = Pixels(A());
  EXPECT_EQ(Count(before, red), 0);
  EXPECT_GT(Count(before, black), 20);
  SendMessageW(WindowA(), WM_MOUSEMOVE, 0, MAKELPARAM(10, 7));
  auto hovered = Pixels(A());
  EXPECT_GT(Count(hovered, red), 20);
  EXPECT_EQ(Count(hovered, black), 0);
  // Sent the way the system sends it for a mouse move in the client area; over the link, the view
  // must answer with the standard hand cursor.
  SendMessageW(WindowA(), WM_SETCURSOR, reinterpret_cast<WPARAM>(WindowA()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_HAND));
  SendMessageW(WindowA(), WM_MOUSELEAVE, 0, 0);
  auto after = Pixels(A());
  EXPECT_EQ(Count(after, red), 0);
  EXPECT_EQ(Count(after, black), Count(before, black));
}

// A host that remembers the last status text (the online window) must not keep a link's URL
// once the link has gone with its page.
TEST_F(WebViewInputTest, ALinkUnderThePointerThatGoesWithItsPageClearsTheStatusText) {
  NavigateAndWait(A(), L"webA", L"about:<body style='margin:0'><a href='http://x.invalid/a'>LINKLINK</a>");
  // With the body's margin at 0, the link sits at the top-left, so this point is over it when the
  // next navigation starts.
  SendMessageW(WindowA(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  events_.clear();
  NavigateAndWait(A(), L"webA", L"about:<p>next</p>");
  const auto events = Events(L"webA");
  // An empty StatusTextChange at events[2], just before NavigateComplete2, means the text is
  // cleared as the old page goes, not after the new one is shown; the first two events are not
  // checked.
  ASSERT_GE(events.size(), 4u);
  EXPECT_EQ(events[2], L"StatusTextChange ");
  EXPECT_EQ(events[3], L"NavigateComplete2 about:<p>next</p>");
}

TEST_F(WebViewInputTest, APageTallerThanTheViewShowsNoScrollBar) {
  std::wstring lines;
  for (int i = 0; i < 100; ++i) lines += L"第" + std::to_wstring(i) + L"行<BR>";
  NavigateAndWait(A(), L"webA", L"about:" + lines);
  // A scroll height over 1000 confirms that the 100 lines overflow the view.
  ASSERT_GT(GetLong(Body(A()).get(), kScrollHeight), 1000);
  const LONG style = GetWindowLongW(WindowA(), GWL_STYLE);
  // Neither scroll-bar style is set, and the client area is as wide as the whole window, so no bar
  // takes any space.
  EXPECT_EQ(style & (WS_VSCROLL | WS_HSCROLL), 0);
  RECT client, window;
  GetClientRect(WindowA(), &client);
  GetWindowRect(WindowA(), &window);
  EXPECT_EQ(client.right, window.right - window.left);
}

TEST_F(WebViewInputTest, AHundredNavigationsAndPaintsLeakNoWindowSystemObjects) {
  // Each cycle navigates, hovers a spot and leaves it, repaints, and draws a 50x50 picture,
  // covering paint, hover and print paths on every round.
  auto cycle = [&](int i) {
    NavigateAndWait(A(), L"webA",
                    L"about:<h1>标题" + std::to_wstring(i) +
                        L"</h1><p style='color:red'>文字<b>粗</b>"
                        L"<a href='x.htm'>链接</a></p><table><tr><td>格</td></tr></table>");
    SendMessageW(WindowA(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 60));
    SendMessageW(WindowA(), WM_MOUSELEAVE, 0, 0);
    RedrawWindow(WindowA(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Pixels(A(), 50, 50);
  };
  // A first cycle before the baseline lets anything made only on first use exist already, so only
  // growth per cycle makes the counts differ.
  cycle(-1);
  const GuiObjectCount before = GuiObjectCount::Now();
  for (int i = 0; i < 100; ++i) cycle(i);
  const GuiObjectCount after = GuiObjectCount::Now();
  EXPECT_EQ(after.gdi, before.gdi);
  EXPECT_EQ(after.user, before.user);
}

}  // namespace
}  // namespace albrix::test

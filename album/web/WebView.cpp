/*
 * An embeddable page view: the constructor builds the document object and a message-only window,
 * and the notes posted to that window (transfers, refresh timers) go on to OnNote. The FrameHost
 * callbacks turn navigation and loading into the browser events, checking the navigation serial
 * after each event because a handler may start another navigation. The mouse handlers share the
 * pressed, hovered and selecting state: a press records the link and frame under it, moves either
 * hover or extend a selection, and the release follows the link only when it lands on the same
 * one. Terminate must run before the view goes, as it unhooks the note window and the document.
 */
#include "WebView.h"

#include <urlmon.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "ControlLibrary.h"
#include "Module.h"
#include "PageText.h"
#include "Utf8.h"
#include "WebUrl.h"

namespace albrix {

namespace {

// The documents' notes and their pictures' and frames' transfers, lParam their own identifier.
constexpr UINT kResourceMessage = WM_APP + 3;
constexpr const wchar_t* kNoteClass = L"Albrix.WebView.Notes";
enum MenuCommand : UINT { kCopy = 1, kSelectAll = 2 };

// Finds another interface's type info in the library holding `sibling`; the result stays empty
// when sibling is null or either lookup fails.
ComRef<ITypeInfo> TypeInfoOf(ITypeInfo* sibling, REFGUID guid) {
  ComRef<ITypeInfo> info;
  ComRef<ITypeLib> library;
  UINT index = 0;
  if (sibling && SUCCEEDED(sibling->GetContainingTypeLib(library.put(), &index)))
    library->GetTypeInfoOfGuid(guid, info.put());
  return info;
}

// The class is registered only when not yet known to the module, so every view shares it;
// HWND_MESSAGE makes a window that is never shown and only receives messages.
HWND CreateNoteWindow(WNDPROC proc) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  if (!GetClassInfoExW(Module::Instance(), kNoteClass, &wc)) {
    wc.lpfnWndProc = proc;
    wc.hInstance = Module::Instance();
    wc.lpszClassName = kNoteClass;
    RegisterClassExW(&wc);
  }
  return CreateWindowExW(0, kNoteClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, Module::Instance(), nullptr);
}

// The caller owns the returned BSTR; wrapping it in Variant frees it at scope end.
VARIANT Text(const std::wstring& text) {
  VARIANT v;
  V_VT(&v) = VT_BSTR;
  V_BSTR(&v) = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return v;
}

// Copying is deleted so the VARIANT is cleared exactly once.
struct Variant {
  VARIANT v;
  explicit Variant(VARIANT from) : v(from) {}
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
  ~Variant() { VariantClear(&v); }
};

}  // namespace

WebView::WebView()
    : DispatchControl(*ThisLibrary().Find(CLSID_WebView), SIZE{300, 150}),
      DocumentCycle(static_cast<FrameHost&>(*this), std::make_shared<FontRoom>(), WebTransfer::Kind::kPage) {
  document_ = ComRef<WebDocument>::Adopt(new WebDocument(TypeInfoOf(DispatchTypeInfo(), IID_IWebDocument).get(),
                                                         TypeInfoOf(DispatchTypeInfo(), IID_IWebBody).get()));
  document_->Attach(this);
  // NoteProc finds the view through the window's user data, and passes every message to the
  // default procedure while it is unset.
  notes_.reset(CreateNoteWindow(NoteProc));
  SetWindowLongPtrW(notes_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

UINT WebView::ResourceMessage() const { return kResourceMessage; }

void WebView::Terminate() {
  // Cleared before the window is destroyed so NoteProc, if reached meanwhile, finds no view and
  // does nothing with it.
  if (notes_) SetWindowLongPtrW(notes_.get(), GWLP_USERDATA, 0);
  notes_.reset();
  Detach();
  hoveredFrame_.reset();
  pressedFrame_.reset();
  document_->Attach(nullptr);
}

// ---- members

STDMETHODIMP WebView::Navigate(BSTR url, VARIANT, VARIANT, VARIANT, VARIANT) {
  return Guarded([&]() -> HRESULT {
    // A null BSTR becomes an empty string.
    std::wstring target(url ? url : L"", SysStringLen(url));
    const std::wstring base = UrlScheme(baseUrl_);
    if ((base == L"http" || base == L"https") && UrlScheme(target).empty()) target = ResolveUrl(baseUrl_, target);
    Open(target);
    return S_OK;
  });
}

STDMETHODIMP WebView::Navigate2(VARIANT url, VARIANT flags, VARIANT targetFrameName, VARIANT postData,
                                VARIANT headers) {
  return Guarded([&]() -> HRESULT {
    VARIANT text;
    VariantInit(&text);
    if (FAILED(VariantChangeType(&text, &url, 0, VT_BSTR))) return RaiseError(13);  // type mismatch
    // Navigate throws nothing: the text is freed on every way out.
    const HRESULT hr = Navigate(V_BSTR(&text), flags, targetFrameName, postData, headers);
    VariantClear(&text);
    return hr;
  });
}

STDMETHODIMP WebView::get_Document(IDispatch** value) {
  return Guarded([&]() -> HRESULT {
    if (!value) return E_POINTER;
    *value = document_.get();
    (*value)->AddRef();
    return S_OK;
  });
}

STDMETHODIMP WebView::get_LocationURL(BSTR* value) {
  return Guarded([&]() -> HRESULT {
    if (!value) return E_POINTER;
    *value = SysAllocStringLen(Location().data(), static_cast<UINT>(Location().size()));
    return S_OK;
  });
}

// ---- the body

void WebView::SetBodyHtml(const std::wstring& html) {
  // Old picture and frame transfers go before the new body replaces the nodes the pointer state
  // may point into; the new resources start only after Fit has laid out the page.
  resources_.Clear();
  ForgetPointer();
  page_.SetBodyHtml(html);
  Fit();
  resources_.Start(page_, baseUrl_);
}

void WebView::SetScrollTop(long top) {
  // Example: page height 1000 and client height 300 give most 700, so 900 becomes 700; a page
  // shorter than the view keeps the top at 0.
  const long most = std::max(0L, ScrollHeight() - ClientHeight());
  scrollTop_ = std::clamp(top, 0L, most);
  Refresh();
}

// A new page starts at its top; a link under the pointer goes with the old one (the status
// text says so).
void WebView::Replacing() {
  scrollTop_ = 0;
  ForgetPointer();
}

// A new layout makes other runs of the text: a drag in progress goes on from the place now
// under the point where it began.
void WebView::Changed() {
  if (leftDown_) {
    anchor_ = {};
    page_.PlaceAt(pressedAt_, anchor_);
  }
  // Re-clamps the offset against the new page height.
  SetScrollTop(scrollTop_);
}

void WebView::ForgetPointer() {
  pressedLink_ = nullptr;
  pressedFrame_.reset();
  SetHovered(nullptr);
}

void WebView::Resize() { Fit(); }

void WebView::Paint(HDC dc, const RECT& bounds) {
  page_.Paint(dc, bounds, scrollTop_, hovered_);
  resources_.Paint(dc, {bounds.left, bounds.top - scrollTop_}, bounds, hovered_);
}

// ---- navigation

bool WebView::Navigating(const std::wstring& url) {
  ComRef<IOleObject> keep(this);
  Variant target(Text(url));
  VARIANT cancelled;
  V_VT(&cancelled) = VT_BOOL;
  V_BOOL(&cancelled) = VARIANT_FALSE;
  RaiseEvent(kBeforeNavigate2, target.v, cancelled);
  VARIANT cancel;
  VariantInit(&cancel);
  // Whatever a handler left in cancelled is converted to a boolean: navigation goes on unless the
  // conversion succeeds and gives true, so a handler setting Cancel to True makes this return
  // false.
  return !(SUCCEEDED(VariantChangeType(&cancel, &cancelled, 0, VT_BOOL)) && V_BOOL(&cancel) != VARIANT_FALSE);
}

// Pages are parsed and laid out here: whatever fails (memory above all) leaves the program
// running, and the document that could not be held shows what it could.
LRESULT CALLBACK WebView::NoteProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  auto* view = reinterpret_cast<WebView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Only resource notes and timers for a live view are handled.
  if (!view || (message != kResourceMessage && message != WM_TIMER)) return DefWindowProcW(window, message, wp, lp);
  ComRef<IOleObject> keep(view);
  try {
    // KillTimer succeeds only for a timer still set, so a late WM_TIMER for a killed timer does
    // nothing; the timer id is passed on as the note's identifier.
    if (message == WM_TIMER && KillTimer(window, wp))  // a refresh's timer fires once
      view->OnNote(static_cast<LPARAM>(wp), kRefresh);
    else if (message == kResourceMessage)
      view->OnNote(lp, wp);
  } catch (...) {
  }
  return 0;
}

void WebView::Progress(long progress, long max) {
  // The maximum is kept for the final report that Finish raises.
  progressMax_ = max;
  RaiseEvent(kProgressChange, progress, max);
}

// A document of the view laid out: the page itself or a frame's. The serial changes when a
// handler navigates.
void WebView::DocumentComplete(const std::wstring& url) {
  ComRef<IOleObject> keep(this);
  // The serial is taken before the first event; if a handler navigated, Current fails and the
  // later events for this document are not raised.
  const LPARAM serial = Serial();
  Variant text(Text(url));
  RaiseEvent(kNavigateComplete2, text.v);
  if (!Current(serial)) return;
  RaiseEvent(kDocumentComplete, text.v);
  if (Current(serial)) Finish();
}

void WebView::DocumentFailed(const std::wstring& url, long status) {
  ComRef<IOleObject> keep(this);
  const LPARAM serial = Serial();
  Variant text(Text(url));
  VARIANT code;
  V_VT(&code) = VT_I4;
  V_I4(&code) = status;
  RaiseEvent(kNavigateError, text.v, code);
  if (Current(serial)) Finish();
}

// What the pointer and the button held in that frame's page goes with it.
void WebView::FrameReplaced(const WebFrame& frame) {
  if (frame.Holds(pressedFrame_.get())) {
    pressedLink_ = nullptr;
    pressedFrame_.reset();
  }
  if (frame.Holds(hoveredFrame_.get())) SetHovered(nullptr);
}

// The last two progress reports; false when a handler started another navigation.
bool WebView::Finish() {
  const LPARAM serial = Serial();
  // First progress -1 with the last maximum, then 0 of 0; the second is raised only if no handler
  // navigated after the first.
  long done = -1, max = progressMax_;
  RaiseEvent(kProgressChange, done, max);
  if (!Current(serial)) return false;
  long zero = 0, none = 0;
  RaiseEvent(kProgressChange, zero, none);
  return Current(serial);
}

// ---- the user

LRESULT WebView::WindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      OnButtonDown(message, lp);
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(wp, lp);
      return 0;
    case WM_LBUTTONUP:
      OnLeftButtonUp(lp);
      return 0;
    case WM_CAPTURECHANGED:
      // Losing the capture ends both the press and any selection, so a later move neither selects
      // nor follows.
      leftDown_ = selecting_ = false;
      return 0;
    case WM_MOUSELEAVE:
      trackingLeave_ = false;
      SetHovered(nullptr);
      return 0;
    case WM_SETCURSOR:
      // The hand is shown only over a hovered link in the client area; elsewhere the default
      // procedure sets the cursor.
      if (LOWORD(lp) == HTCLIENT && hovered_) {
        SetCursor(LoadCursor(nullptr, IDC_HAND));
        return TRUE;
      }
      break;
    case WM_RBUTTONUP:
      OnRightButtonUp(lp);
      return 0;
    case WM_CONTEXTMENU:
      OnContextMenu(lp);
      return 0;
    case WM_MOUSEWHEEL:
      UserScroll(wheel_.AfterWheel(GET_WHEEL_DELTA_WPARAM(wp), scrollTop_, ClientHeight()));
      return 0;
    case WM_KEYDOWN:
      UserScroll(PageScroll::AfterKey(wp, scrollTop_, ClientHeight(), ScrollHeight()));
      // A negative GetKeyState means Control is down; Ctrl+A selects only when the document allows
      // a select start.
      if (GetKeyState(VK_CONTROL) < 0 && wp == 'C') Copy();
      if (GetKeyState(VK_CONTROL) < 0 && wp == 'A' && document_->Allow(WebDocument::kSelectStart)) {
        page_.SelectAll();
        Refresh();
      }
      return 0;
    case WM_GETDLGCODE:
      // Asks a dialog host to pass arrow keys on, so they scroll the page.
      return DLGC_WANTARROWS;
  }
  return DispatchControl::WindowProc(window, message, wp, lp);
}

POINT WebView::PagePoint(LPARAM position) const {
  // Signed shorts keep negative coordinates from a captured drag; y adds the offset: client y 40
  // with scrollTop 200 is page y 240.
  return {static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position)) + scrollTop_};
}

void WebView::OnButtonDown(UINT message, LPARAM position) {
  ComRef<IOleObject> keep(this);
  // The focus first, so the host hears of it before anything the click does.
  if (GetFocus() != Window()) {
    if (UserMode()) UIActivate();
    if (GetFocus() != Window()) SetFocus(Window());
  }
  // Right and middle presses only take the focus; the rest is for the left button in a live
  // window.
  if (message != WM_LBUTTONDOWN || !Window()) return;
  const POINT at = PagePoint(position);
  const Spot spot = SpotAt(at);
  leftDown_ = true;
  selecting_ = false;
  selectRefused_ = spot.frame != nullptr;  // text is selected in the page only
  pressedAt_ = at;
  pressedLink_ = LinkAt(spot);
  pressedFrame_ = spot.frame;
  // The anchor is the text place under the press; a later drag selects from it.
  page_.PlaceAt(at, anchor_);
  SetCapture(Window());
}

void WebView::OnMouseMove(WPARAM keys, LPARAM position) {
  const POINT at = PagePoint(position);
  // Arms WM_MOUSELEAVE once; the leave message clears the flag so the next move arms it again.
  if (!trackingLeave_ && Window()) {
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, Window(), 0};
    trackingLeave_ = TrackMouseEvent(&track) != FALSE;
  }
  if (leftDown_ && (keys & MK_LBUTTON)) {
    const bool moved = std::abs(at.x - pressedAt_.x) > GetSystemMetrics(SM_CXDRAG) ||
                       std::abs(at.y - pressedAt_.y) > GetSystemMetrics(SM_CYDRAG);
    // The document is asked once per press, when the drag first passes the system's drag distance;
    // a refusal lasts until the next press, and either way the pressed link no longer follows.
    if (!selecting_ && !selectRefused_ && moved) {
      selecting_ = document_->Allow(WebDocument::kSelectStart);
      selectRefused_ = !selecting_;
      pressedLink_ = nullptr;
      pressedFrame_.reset();
    }
    if (selecting_) {
      TextPlace place;
      if (page_.PlaceAt(at, place)) page_.Select(anchor_, place);
      Refresh();
    }
    return;
  }
  // Without a left drag the move only updates the hovered link.
  const Spot spot = SpotAt(at);
  SetHovered(LinkAt(spot), spot.frame);
}

WebView::Spot WebView::SpotAt(POINT page) const {
  Spot spot{nullptr, page};
  const PageResources* resources = &resources_;
  // Descends through nested frames, moving the point into each frame's page: (150,80) over a frame
  // at (100,50) becomes (50,30) there.
  while (std::shared_ptr<WebFrame> frame = resources->FrameAt(spot.at)) {
    spot.at.x -= frame->Rect().left;
    spot.at.y -= frame->Rect().top;
    resources = &frame->Resources();
    spot.frame = std::move(frame);
  }
  return spot;
}

const HtmlNode* WebView::LinkAt(const Spot& spot) const {
  return spot.frame ? spot.frame->Page().LinkAt(spot.at) : page_.LinkAt(spot.at);
}

// A link goes to the frame its target names; without one, to the document it is in. Targets
// naming no frame here (a new window among them) take the whole view.
void WebView::Follow(const HtmlNode& link, const std::shared_ptr<WebFrame>& frame) {
  // An empty href gives an empty URL to open.
  const std::wstring url = LinkUrl(link, frame.get());
  const std::wstring* target = link.Attribute("target");
  std::shared_ptr<WebFrame> into = frame;
  if (target && !target->empty() && *target != L"_self")
    into = target->front() == L'_' ? nullptr : resources_.Find(*target);
  if (into)
    into->Open(url);
  else
    Open(url);
}

void WebView::OnLeftButtonUp(LPARAM position) {
  ComRef<IOleObject> keep(this);
  const bool wasSelecting = selecting_;
  // The pressed state is taken and cleared before anything else, so whatever Follow starts finds
  // none left.
  const HtmlNode* pressed = std::exchange(pressedLink_, nullptr);
  const std::shared_ptr<WebFrame> pressedFrame = std::move(pressedFrame_);
  pressedFrame_.reset();
  leftDown_ = false;
  if (GetCapture() == Window()) ReleaseCapture();
  // The end of a selecting drag keeps its selection; a plain click clears one and follows only
  // when released over the same link in the same frame.
  if (wasSelecting) return;
  if (page_.HasSelection()) {
    page_.Select({}, {});
    Refresh();
  }
  const Spot spot = SpotAt(PagePoint(position));
  if (pressed && spot.frame == pressedFrame && LinkAt(spot) == pressed) Follow(*pressed, spot.frame);
}

// The menu follows a right click the user made: the button's release came from the input
// queue at that very point. One sent by a program opens nothing (a menu would wait for a user).
void WebView::OnRightButtonUp(LPARAM position) {
  POINT at{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
  if (!Window() || !ClientToScreen(Window(), &at)) return;
  const DWORD queued = GetMessagePos();
  // A release whose screen point differs from the queued message's position did not come from the
  // input queue, so no menu opens.
  if (at.x != static_cast<short>(LOWORD(queued)) || at.y != static_cast<short>(HIWORD(queued))) return;
  SendMessageW(Window(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Window()), MAKELPARAM(at.x, at.y));
}

void WebView::OnContextMenu(LPARAM position) {
  ComRef<IOleObject> keep(this);
  if (!document_->Allow(WebDocument::kContextMenu) || !Window()) return;
  POINT at{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
  // An lParam of -1 comes from the keyboard; the menu then opens at the view's top-left corner.
  if (position == static_cast<LPARAM>(-1)) {
    at = {0, 0};
    ClientToScreen(Window(), &at);
  }
  struct CloseMenu {
    void operator()(HMENU menu) const { DestroyMenu(menu); }
  };
  UniqueObject<HMENU, CloseMenu> menu(CreatePopupMenu());
  if (!menu) return;
  AppendMenuW(menu.get(), MF_STRING | (page_.HasSelection() ? 0 : MF_GRAYED), kCopy, L"复制(&C)");
  AppendMenuW(menu.get(), MF_STRING, kSelectAll, L"全选(&A)");
  // TPM_RETURNCMD returns the chosen id, or 0 when the menu is dismissed, instead of posting
  // WM_COMMAND.
  const UINT command = TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, Window(), nullptr);
  if (command == kCopy) Copy();
  if (command == kSelectAll) {
    page_.SelectAll();
    Refresh();
  }
}

void WebView::UserScroll(long top) {
  const long before = scrollTop_;
  SetScrollTop(top);
  // The document hears of scrolls only when the offset changed: a wheel turn at the top raises
  // nothing.
  if (scrollTop_ != before) document_->Scrolled();
}

void WebView::Copy() {
  const std::wstring text = page_.SelectedText();
  if (text.empty() || !OpenClipboard(Window())) return;
  EmptyClipboard();
  // The size counts the terminating null: 5 characters take 12 bytes.
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    // After a successful SetClipboardData the clipboard owns the memory; only on failure is it
    // freed here.
    if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
  }
  CloseClipboard();
}

// Relative links of an about: page have nothing to resolve against: they stay as written.
std::wstring WebView::LinkUrl(const HtmlNode& link, const WebFrame* frame) const {
  const std::wstring* href = link.Attribute("href");
  if (!href) return {};
  const std::wstring& base = frame ? frame->BaseUrl() : baseUrl_;
  return UrlScheme(base) == L"about" ? *href : ResolveUrl(base, *href);
}

void WebView::SetHovered(const HtmlNode* link, const std::shared_ptr<WebFrame>& frame) {
  // The same link again changes nothing and raises no StatusTextChange.
  if (link == hovered_) return;
  ComRef<IOleObject> keep(this);
  hovered_ = link;
  // The frame is kept only while a link is hovered.
  hoveredFrame_ = link ? frame : nullptr;
  Refresh();
  if (Window() && link) SetCursor(LoadCursor(nullptr, IDC_HAND));
  // Leaving a link reports an empty status text.
  BSTR text = SysAllocString(link ? LinkUrl(*link, frame.get()).c_str() : L"");
  RaiseEvent(kStatusTextChange, text);
  SysFreeString(text);
}

}  // namespace albrix

/*
 * Runs two browser panes: pane 0 shows an index and pane 1 shows its links. Each pane has its own
 * scroll bar, and a shared progress bar sits at the bottom. A navigation in pane 0 whose URL
 * equals the last status text is treated as a clicked link: it is cancelled there and sent to pane
 * 1. DocumentComplete caches each pane's document and body and hooks the document's events. Page
 * scrolling then moves the bar through FitBar, and moving the bar writes scrollTop back. OnUnload
 * unhooks everything and drops the cached objects. SetShowName must come before loading.
 */
#include "frmOnline.h"

#include <algorithm>
#include <vector>

#include "ControlPart.h"
#include "Deployment.h"
#include "MsgBox.h"
#include "PictureBox.h"
#include "VersionBlock.h"
#include "WebDocument.h"
#include "WindowPanels.h"

namespace albrix {

namespace {

constexpr long kNoHistoryNoCache = 14;  // navNoHistory + navNoReadFromCache + navNoWriteToCache

// An event argument as the value it refers to.
const VARIANT& Target(const VARIANT& arg) { return V_VT(&arg) == (VT_BYREF | VT_VARIANT) ? *V_VARIANTREF(&arg) : arg; }

// The argument converted to text, or empty when it cannot be converted. The source is only read;
// the conversion goes into a separate VARIANT, which is cleared afterwards.
std::wstring TextOf(const VARIANT& arg) {
  VARIANT text;
  VariantInit(&text);
  if (FAILED(VariantChangeType(&text, const_cast<VARIANT*>(&Target(arg)), 0, VT_BSTR))) return {};
  std::wstring out(V_BSTR(&text), SysStringLen(V_BSTR(&text)));
  VariantClear(&text);
  return out;
}

// Sets an event's Cancel flag. It accepts both the by-reference VARIANT form and the by-reference
// VARIANT_BOOL form. In the first form the old content is cleared before it is overwritten.
void SetTrue(VARIANT& arg) {
  if (V_VT(&arg) == (VT_BYREF | VT_VARIANT)) {
    VariantClear(V_VARIANTREF(&arg));
    V_VT(V_VARIANTREF(&arg)) = VT_BOOL;
    V_BOOL(V_VARIANTREF(&arg)) = VARIANT_TRUE;
  } else if (V_VT(&arg) == (VT_BYREF | VT_BOOL)) {
    *V_BOOLREF(&arg) = VARIANT_TRUE;
  }
}

// The URL is copied into a BSTR with its exact length, passed along with the no-history, no-cache
// flags, and freed after the call.
void NavigateTo(ControlPart& view, const wchar_t* method, const std::wstring& url) {
  VARIANT address;
  V_VT(&address) = VT_BSTR;
  V_BSTR(&address) = SysAllocStringLen(url.data(), static_cast<UINT>(url.size()));
  view.Call(method, {address, LongArg(kNoHistoryNoCache)});
  VariantClear(&address);
}

// A property of a dispatch object by name; false when it cannot be read.
bool GetProperty(IDispatch* object, const wchar_t* name, VARIANT* result) {
  // A null object gives false, so callers can pass a missing document or body straight through.
  if (!object) return false;
  DISPID id;
  LPOLESTR member = const_cast<LPOLESTR>(name);
  if (FAILED(object->GetIDsOfNames(IID_NULL, &member, 1, LOCALE_USER_DEFAULT, &id))) return false;
  DISPPARAMS none{};
  return SUCCEEDED(
      object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, result, nullptr, nullptr));
}

// Empty when the property cannot be read or does not hold an object.
ComRef<IDispatch> ObjectOf(IDispatch* object, const wchar_t* name) {
  VARIANT v;
  VariantInit(&v);
  ComRef<IDispatch> out;
  if (GetProperty(object, name, &v) && V_VT(&v) == VT_DISPATCH) out = ComRef<IDispatch>(V_DISPATCH(&v));
  VariantClear(&v);
  return out;
}

// Converts the property in place to a 32-bit integer. `value` is left untouched when this fails.
bool LongOf(IDispatch* object, const wchar_t* name, long* value) {
  VARIANT v;
  VariantInit(&v);
  const bool ok = GetProperty(object, name, &v) && SUCCEEDED(VariantChangeType(&v, &v, 0, VT_I4));
  if (ok) *value = V_I4(&v);
  VariantClear(&v);
  return ok;
}

}  // namespace

frmOnline::frmOnline() : Form(L"frmOnline") {
  On(L"webSite", L"StatusTextChange", [this](PartEvent& e) {
    // Kept so that BeforeNavigate2 can tell a link the user clicked from other navigations.
    if (e.params.cArgs >= 1) statusText_ = TextOf(e.Arg(0));
  });
  On(L"webSite", L"BeforeNavigate2", [this](PartEvent& e) { webSite_BeforeNavigate2(e.part.Index(), e); });
  On(L"webSite", L"ProgressChange", [this](PartEvent& e) { webSite_ProgressChange(e.Long(0), e.Long(1)); });
  On(L"webSite", L"DocumentComplete", [this](PartEvent& e) { webSite_DocumentComplete(e.part.Index()); });
  On(L"webSite", L"GotFocus", [this](PartEvent& e) { webSite_GotFocus(e.part.Index()); });
  On(L"webSite", L"NavigateComplete2", [this](PartEvent& e) { webSite_NavigateComplete2(e.part.Index()); });
  On(L"webSite", L"NavigateError", [this](PartEvent& e) {
    webSite_NavigateError(e.part.Index(), e.params.cArgs >= 1 ? TextOf(e.Arg(0)) : std::wstring());
  });
  // Both Change and Scroll go to the same handler, so the page follows the thumb while it is being
  // dragged as well as when it is released.
  On(L"vsbWeb", L"Change", [this](PartEvent& e) { vsbWeb_Change(e.part.Index()); });
  On(L"vsbWeb", L"Scroll", [this](PartEvent& e) { vsbWeb_Change(e.part.Index()); });
  On(L"pbxFrame", L"Resize", [this](PartEvent& e) { pbxFrame_Resize(e.part.Index()); });
  On(L"pbxFrame", L"Paint", [this](PartEvent& e) { pbxFrame_Paint(e.part.Index()); });
  On(L"pbxStateBar", L"Resize", [this](PartEvent&) { pbxStateBar_Resize(); });
  On(L"cmdExit", L"Click", [this](PartEvent&) { Unload(); });
}

ControlPart& frmOnline::webSite(int index) const { return Get<ControlPart>(L"webSite", index); }
ControlPart& frmOnline::vsbWeb(int index) const { return Get<ControlPart>(L"vsbWeb", index); }
ControlPart& frmOnline::proLoadPro() const { return Get<ControlPart>(L"proLoadPro"); }

void frmOnline::OnLoad() {
  // Only the exact string "infomation" picks the news index; any other name, including none, picks
  // the prices.
  const wchar_t* page = showName_ == L"infomation" ? deployment::kInfoIndexPage : deployment::kPriceIndexPage;
  NavigateTo(webSite(0), L"Navigate", deployment::WebAddress(deployment::kOnlineFolder, page));
  std::vector<PaneWheel::Pane> panes;
  // The frame and the browser window of each of the two panes are registered with the wheel.
  for (int i = 0; i < 2; ++i) panes.push_back({Require(L"pbxFrame", i).Window(), webSite(i).Window()});
  wheel_.Watch(Window(), std::move(panes));
}

void frmOnline::webSite_BeforeNavigate2(int index, PartEvent& e) {
  // Runs for every navigation start in either pane.
  proLoadPro().PutText(L"BarText", L"#%#");
  // Both the URL and the Cancel flag are needed to reroute a navigation.
  if (e.params.cArgs < 2) return;
  const std::wstring url = TextOf(e.Arg(0));
  if (index != 0 || url != statusText_) return;  // stays in its own pane
  // A link the user clicked in the index opens in the content pane.
  SetTrue(e.Arg(1));
  // The content bar stays off until that pane's DocumentComplete calls FitBar, and the progress
  // bar restarts from 0.
  vsbWeb(1).SetEnabled(false);
  proLoadPro().PutLong(L"Value", 0);
  proLoadPro().SetVisible(true);
  webSite(1).SetVisible(true);
  NavigateTo(webSite(1), L"Navigate2", url);
}

// A progress of -1 marks the load finished and the next 0 clears the bar. Any other nonzero value
// is shown. A maximum below 1 leaves Max unchanged. For example, the sequence 30, 80, -1, 0 shows
// 30, then 80, then clears.
void frmOnline::webSite_ProgressChange(long progress, long progressMax) {
  if (progressMax >= 1) proLoadPro().PutLong(L"Max", progressMax);
  if (progress == -1) {
    loadFinished_ = true;
  } else if (progress != 0) {
    proLoadPro().PutLong(L"Value", progress);
  } else if (loadFinished_) {
    loadFinished_ = false;
    ClearProgress();
  }
}

void frmOnline::ClearProgress() {
  proLoadPro().PutText(L"BarText", L"");
  proLoadPro().PutLong(L"Value", 0);
}

void frmOnline::webSite_DocumentComplete(int index) {
  // The document is read back from the control, so each pane keeps the document it shows now.
  ComRef<IDispatch> document = ObjectOf(webSite(index).Object(), L"Document");
  documents_[index] = document;
  bodies_[index] = ObjectOf(document.get(), L"body");
  // Hooks only a document that is new to the pane, so the same document is not hooked twice.
  if (paneEvents_[index].Document() != document.get()) paneEvents_[index].Set(document.get());
  FitBar(index);
}

// A page whose sizes cannot be read leaves the bar as it was.
void frmOnline::FitBar(int index) {
  // For example, clientHeight 400, scrollHeight 1000 and scrollTop 150 give the bar Max 600 and
  // Value 150. A page of 400 or less turns the bar off.
  IDispatch* body = bodies_[index].get();
  long clientHeight = 0, scrollHeight = 0, top = 0;
  if (!LongOf(body, L"clientHeight", &clientHeight) || !LongOf(body, L"scrollHeight", &scrollHeight) ||
      !LongOf(body, L"scrollTop", &top))
    return;
  ControlPart& bar = vsbWeb(index);
  if (clientHeight < scrollHeight) {
    bar.SetEnabled(true);
    bar.PutLong(L"Max", scrollHeight - clientHeight);
    bar.PutLong(L"Value", top);
  } else {
    bar.SetEnabled(false);
  }
}

// The user scrolled the page by the wheel or the keys.
bool frmOnline::PaneEvent(int index, DISPID id) {
  // Only scroll events are acted on; every event answers true.
  if (id == WebDocument::kScroll) FitBar(index);
  return true;
}

void frmOnline::vsbWeb_Change(int index) {
  // Before the pane's first DocumentComplete there is no body to scroll.
  if (!bodies_[index]) return;
  VARIANT value;
  VariantInit(&value);
  if (FAILED(vsbWeb(index).Get(L"Value", &value))) return;
  DISPID id;
  LPOLESTR member = const_cast<LPOLESTR>(L"scrollTop");
  if (SUCCEEDED(bodies_[index]->GetIDsOfNames(IID_NULL, &member, 1, LOCALE_USER_DEFAULT, &id))) {
    DISPID named = DISPID_PROPERTYPUT;
    // A property put needs its one argument named DISPID_PROPERTYPUT. The bar's value is written
    // as the body's scrollTop.
    DISPPARAMS params{&value, &named, 1, 1};
    bodies_[index]->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr);
  }
  VariantClear(&value);
}

void frmOnline::webSite_GotFocus(int index) {
  // Follows the focus: the document of the pane that took it is handed over.
  objHTMLDisabled_.Set(ObjectOf(webSite(index).Object(), L"Document").get());
}

// After a failed index every content page hides as soon as it has loaded.
void frmOnline::webSite_NavigateComplete2(int index) {
  if (index == 1 && !webSite(0).Visible()) webSite(1).SetVisible(false);
}

// Only the pane's own document failing hides the pane: a frame that failed stays empty in a
// page that is shown (the pane's address is then its page's, not the frame's).
void frmOnline::webSite_NavigateError(int index, const std::wstring& url) {
  if (url != webSite(index).GetText(L"LocationURL")) return;
  webSite(index).SetVisible(false);
  // Only a failure of the index pane clears the progress and tells the user.
  if (index != 0) return;
  ClearProgress();
  MsgBox(L"无法链接到服务器，请检查 Internet 连接是否正常！", MB_OK, VersionBlock::OfProgram().productName);
}

void frmOnline::OnResize() {
  const long width = ScaleWidth(), height = ScaleHeight();
  // The bottom bar keeps to the window's bottom edge at the window's full width.
  Part& stateBar = Require(L"pbxStateBar");
  stateBar.Move(0, std::max(0L, height - stateBar.Height()), width, stateBar.Height());
  Part& index = Require(L"pbxFrame", 0);
  // For example, a height of 600 with a 30-high status bar gives the index pane 540. The content
  // pane matches that height, starts at 350 by 20, and takes the width minus 365. The max calls
  // keep sizes from going negative in a small window.
  index.SetHeight(std::max(0L, height - stateBar.Height() - 30));
  Require(L"pbxFrame", 1).Move(350, 20, std::max(0L, width - 350 - 15), index.Height());
}

void frmOnline::pbxFrame_Resize(int index) {
  Part* web = Find(L"webSite", index);
  Part* bar = Find(L"vsbWeb", index);
  if (!web || !bar) return;  // still loading
  auto& panel = Get<PictureBox>(L"pbxFrame", index);
  const long width = static_cast<long>(panel.ScaleWidth()), height = static_cast<long>(panel.ScaleHeight());
  // The bar takes the panel's right edge at full height. The page is inset by 10 on each side. For
  // example, a width of 300 with a 17-wide bar puts the bar at 283 and makes the page 262 wide.
  bar->Move(width - bar->Width(), 0, bar->Width(), height);
  web->Move(10, 10, std::max(0L, bar->Left() - 21), std::max(0L, height - 20));
}

void frmOnline::pbxFrame_Paint(int index) { PaintPanelOutline(Get<PictureBox>(L"pbxFrame", index)); }

void frmOnline::pbxStateBar_Resize() { LayOutBottomBar(*this, L"pbxStateBar"); }

void frmOnline::OnUnload() {
  // The wheel stops first, and each document is unhooked before the references to it are dropped.
  wheel_.Stop();
  for (int i = 0; i < 2; ++i) {
    paneEvents_[i].Set(nullptr);
    documents_[i].reset();
    bodies_[i].reset();
  }
  objHTMLDisabled_.Set(nullptr);
}

}  // namespace albrix

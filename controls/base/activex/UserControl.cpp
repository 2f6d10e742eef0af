/*
 * Implements an OLE control as one COM object, counted in refs_, that answers its container
 * through the object, in-place, control, view, persistence, connection-point and class-information
 * interfaces. It also owns a child window whose class is registered once per control class.
 * SetClientSite reads UserMode, InitNew or Load bring the properties, and DoVerb activates in
 * place and creates the window. WM_CREATE, InitNew and Load each try to attach the run-time
 * subclass, so it is attached once both the window and the properties exist. Deactivation destroys
 * the window, and the final Release runs the shutdown hooks before deleting the object. Sizes are
 * kept in HIMETRIC in extent_ and converted at the screen's pixels per inch.
 */
#include "UserControl.h"

#include <oleauto.h>

#include <vector>

#include "ComGuard.h"
#include "ErrorText.h"
#include "MemoryCanvas.h"
#include "Module.h"
#include "OleColor.h"
#include "PropertyBag.h"
#include "SubclassTarget.h"
#include "WindowDC.h"

namespace albrix {

namespace {

// HIMETRIC units are hundredths of a millimetre, 2540 to the inch.
constexpr long kHimetricPerInch = 2540;
constexpr int kControlSlot = 0;  // offset of the control in the window's extra bytes

// MulDiv rounds to the nearest value: at 96 pixels per inch, 100 pixels become 254000 / 96 =
// 2645.8, so 2646, and HimetricToPixels turns 2646 back into 254016 / 2540 = 100.
long PixelsToHimetric(long pixels, int perInch) { return MulDiv(pixels, kHimetricPerInch, perInch); }
long HimetricToPixels(long himetric, int perInch) { return MulDiv(himetric, perInch, kHimetricPerInch); }

// Uses the screen's logical pixels per inch for both directions, whatever device the control later
// draws on.
SIZE ScreenPixelsPerInch() {
  HDC screen = GetDC(nullptr);
  SIZE perInch{GetDeviceCaps(screen, LOGPIXELSX), GetDeviceCaps(screen, LOGPIXELSY)};
  ReleaseDC(nullptr, screen);
  return perInch;
}

// One window class per control class, named with a fixed prefix before the class's name, so
// CreateControlWindow and UnregisterWindowClasses build the same string.
std::wstring WindowClassName(const ControlClass& cls) { return std::wstring(L"Velmo.") + cls.name; }

// What an in-place site tells about where the control lives.
struct WindowContext {
  ComRef<IOleInPlaceFrame> frame;
  ComRef<IOleInPlaceUIWindow> document;
  RECT position{};
  RECT clip{};
  OLEINPLACEFRAMEINFO info{};

  // GetWindowContext needs info.cb set to the structure's size before the call.
  bool Read(IOleInPlaceSite* site) {
    info.cb = sizeof info;
    return SUCCEEDED(site->GetWindowContext(frame.put(), document.put(), &position, &clip, &info));
  }
};

// Writes the interface pointer and adds a reference, as QueryInterface and FindConnectionPoint
// must do when they hand a pointer out.
template <class T>
HRESULT Hand(T* object, void** out) {
  *out = object;
  object->AddRef();
  return S_OK;
}

}  // namespace

UserControl::UserControl(const ControlClass& cls, SIZE defaultPixels)
    : class_(cls),
      events_(this, *cls.events),
      propertyNotify_(this, IID_IPropertyNotifySink) {
  // Balanced by Module::Unlock in the destructor, once for every object made.
  Module::Lock();
  SIZE perInch = ScreenPixelsPerInch();
  // The default size arrives in pixels, but extent_ holds HIMETRIC.
  extent_ = {PixelsToHimetric(defaultPixels.cx, perInch.cx), PixelsToHimetric(defaultPixels.cy, perInch.cy)};
  // The type library is read from this module's own file without registering it; on failure
  // typeLib_ and dispatchInfo_ stay null, which GetClassInfo, RaiseError and PropertyChanged check
  // for.
  if (SUCCEEDED(LoadTypeLibEx(Module::Path().c_str(), REGKIND_NONE, typeLib_.put())))
    typeLib_->GetTypeInfoOfGuid(*cls.dispatch, dispatchInfo_.put());
}

UserControl::~UserControl() { Module::Unlock(); }

void UserControl::UnregisterWindowClasses(const ControlLibrary& library) {
  for (std::size_t i = 0; i < library.count; ++i)
    UnregisterClassW(WindowClassName(library.classes[i]).c_str(), Module::Instance());
}

UserControl* UserControl::FromWindow(HWND window) {
  // A window of this thread whose class procedure is this module's keeps its control in the
  // extra bytes.
  if (!IsWindow(window) || GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) return nullptr;
  // Subclassing a window changes its current procedure but not its class procedure, so a
  // subclassed control window still passes this check.
  const auto classProcedure = static_cast<ULONG_PTR>(GetClassLongPtrW(window, GCLP_WNDPROC));
  if (classProcedure != reinterpret_cast<ULONG_PTR>(&ClassProcedure)) return nullptr;
  return reinterpret_cast<UserControl*>(GetWindowLongPtrW(window, kControlSlot));
}

// ---- IUnknown

STDMETHODIMP UserControl::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // IUnknown resolves to the IOleObject base, so a request for IUnknown through any interface
  // returns the same pointer.
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleObject)) return Hand(static_cast<IOleObject*>(this), object);
  if (IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, *class_.dispatch)) return Hand(DualInterface(), object);
  if (IsEqualIID(iid, IID_IOleWindow) || IsEqualIID(iid, IID_IOleInPlaceObject))
    return Hand(static_cast<IOleInPlaceObject*>(this), object);
  if (IsEqualIID(iid, IID_IOleInPlaceActiveObject)) return Hand(static_cast<IOleInPlaceActiveObject*>(this), object);
  if (IsEqualIID(iid, IID_IOleControl)) return Hand(static_cast<IOleControl*>(this), object);
  if (IsEqualIID(iid, IID_IViewObject) || IsEqualIID(iid, IID_IViewObject2))
    return Hand(static_cast<IViewObject2*>(this), object);
  if (IsEqualIID(iid, IID_IPersist) || IsEqualIID(iid, IID_IPersistPropertyBag))
    return Hand(static_cast<IPersistPropertyBag*>(this), object);
  if (IsEqualIID(iid, IID_IPersistStreamInit)) return Hand(static_cast<IPersistStreamInit*>(this), object);
  if (IsEqualIID(iid, IID_IConnectionPointContainer)) return Hand(static_cast<IConnectionPointContainer*>(this), object);
  if (IsEqualIID(iid, IID_IProvideClassInfo) || IsEqualIID(iid, IID_IProvideClassInfo2))
    return Hand(static_cast<IProvideClassInfo2*>(this), object);
  if (IsEqualIID(iid, IID_ISupportErrorInfo)) return Hand(static_cast<ISupportErrorInfo*>(this), object);
  // Property pages are offered only when the class lists some.
  if (IsEqualIID(iid, IID_ISpecifyPropertyPages) && class_.pageCount > 0)
    return Hand(static_cast<ISpecifyPropertyPages*>(this), object);
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) UserControl::AddRef() { return ++refs_; }

STDMETHODIMP_(ULONG) UserControl::Release() {
  ULONG n = --refs_;
  if (n != 0) return n;
  refs_ = 1;  // the hooks below may take and drop references of their own
  Guarded([&] {
    // The window goes right after: the subclass handler hears nothing of what Terminate undoes.
    if (SubclassTarget* subclass = RunTimeSubclass()) subclass->LeaveWithWindow();
    Terminate();
    DestroyControlWindow();
    return S_OK;
  });
  // The sinks are let go only after the hooks, so they are still connected while Terminate runs.
  events_.Clear();
  propertyNotify_.Clear();
  delete this;
  return 0;
}

// ---- IOleObject

STDMETHODIMP UserControl::SetClientSite(IOleClientSite* site) {
  return Guarded([&]() -> HRESULT {
    // UserMode is reread for each new site, so the later AttachSubclass sees the current site's
    // mode.
    site_ = site;
    ReadUserMode();
    return S_OK;
  });
}

STDMETHODIMP UserControl::GetClientSite(IOleClientSite** site) {
  return Guarded([&]() -> HRESULT {
    if (!site) return E_POINTER;
    *site = ComRef<IOleClientSite>(site_).detach();
    return S_OK;
  });
}

STDMETHODIMP UserControl::Close(DWORD) {
  return Guarded([&]() -> HRESULT {
    // The window is destroyed before the advise sinks hear of the close.
    InPlaceDeactivate();
    if (adviseHolder_) adviseHolder_->SendOnClose();
    return S_OK;
  });
}

STDMETHODIMP UserControl::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
  return Guarded([&]() -> HRESULT {
    if (moniker) *moniker = nullptr;
    return E_NOTIMPL;
  });
}

STDMETHODIMP UserControl::GetClipboardData(DWORD, IDataObject** data) {
  return Guarded([&]() -> HRESULT {
    if (data) *data = nullptr;
    return E_NOTIMPL;
  });
}

STDMETHODIMP UserControl::DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND, LPCRECT pos) {
  return Guarded([&]() -> HRESULT {
    switch (verb) {
      case OLEIVERB_PRIMARY:
      case OLEIVERB_SHOW:
      case OLEIVERB_INPLACEACTIVATE:
      case OLEIVERB_UIACTIVATE: {
        // Every activating verb makes sure the window exists and is shown; only
        // OLEIVERB_UIACTIVATE also takes the UI activation and the focus.
        HRESULT hr = InPlaceActivate(verb, site, pos);
        if (SUCCEEDED(hr) && verb == OLEIVERB_UIACTIVATE) hr = UIActivate();
        return hr;
      }
      case OLEIVERB_HIDE:
        UIDeactivate();
        // Hiding keeps the window and the in-place state; the next activating verb shows the
        // window again.
        if (window_) ShowWindow(window_, SW_HIDE);
        return S_OK;
      default:
        // This is a success code, so the host does not see a failure.
        return OLEOBJ_S_INVALIDVERB;
    }
  });
}

STDMETHODIMP UserControl::EnumVerbs(IEnumOLEVERB** verbs) { return OleRegEnumVerbs(*class_.clsid, verbs); }

STDMETHODIMP UserControl::GetUserClassID(CLSID* clsid) { return GetClassID(clsid); }

STDMETHODIMP UserControl::GetUserType(DWORD form, LPOLESTR* type) { return OleRegGetUserType(*class_.clsid, form, type); }

STDMETHODIMP UserControl::SetExtent(DWORD aspect, SIZEL* size) {
  return Guarded([&]() -> HRESULT {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!size) return E_POINTER;
    // Stored as given, in HIMETRIC; the window is resized by SetObjectRects, not here.
    extent_ = *size;
    return S_OK;
  });
}

STDMETHODIMP UserControl::GetExtent(DWORD aspect, SIZEL* size) {
  return Guarded([&]() -> HRESULT {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!size) return E_POINTER;
    *size = extent_;
    return S_OK;
  });
}

STDMETHODIMP UserControl::Advise(IAdviseSink* sink, DWORD* cookie) {
  return Guarded([&]() -> HRESULT {
    // The advise holder is made on the first Advise; before that, Unadvise and EnumAdvise find no
    // connection.
    if (!adviseHolder_) {
      HRESULT hr = CreateOleAdviseHolder(adviseHolder_.put());
      if (FAILED(hr)) return hr;
    }
    return adviseHolder_->Advise(sink, cookie);
  });
}

STDMETHODIMP UserControl::Unadvise(DWORD cookie) {
  return Guarded([&]() -> HRESULT { return adviseHolder_ ? adviseHolder_->Unadvise(cookie) : OLE_E_NOCONNECTION; });
}

STDMETHODIMP UserControl::EnumAdvise(IEnumSTATDATA** advise) {
  return Guarded([&]() -> HRESULT {
    if (!advise) return E_POINTER;
    *advise = nullptr;
    return adviseHolder_ ? adviseHolder_->EnumAdvise(advise) : E_FAIL;
  });
}

STDMETHODIMP UserControl::GetMiscStatus(DWORD aspect, DWORD* status) {
  return Guarded([&]() -> HRESULT {
    if (!status) return E_POINTER;
    *status = aspect == DVASPECT_CONTENT ? class_.miscStatus : 0;
    return S_OK;
  });
}

// ---- in-place activation

HRESULT UserControl::InPlaceActivate(LONG verb, IOleClientSite* site, LPCRECT pos) {
  // When the control is already active, this only shows the window again and leaves the site
  // untouched.
  if (window_) {
    if (verb != OLEIVERB_HIDE) ShowWindow(window_, SW_SHOWNA);
    return S_OK;
  }
  // The site passed to DoVerb takes precedence over the one from SetClientSite.
  ComRef<IOleClientSite> client(site ? site : site_.get());
  if (!client) return E_UNEXPECTED;
  ComRef<IOleInPlaceSite> inPlace = client.As<IOleInPlaceSite>(IID_IOleInPlaceSite);
  if (!inPlace) return E_NOINTERFACE;
  // Only S_OK permits activation; S_FALSE refuses it as well.
  if (inPlace->CanInPlaceActivate() != S_OK) return E_FAIL;
  HRESULT hr = inPlace->OnInPlaceActivate();
  if (FAILED(hr)) return hr;
  inPlaceSite_ = inPlace;
  HWND parent = nullptr;
  inPlace->GetWindow(&parent);
  WindowContext context;
  hr = S_OK;
  // When the site cannot give its window context, the rectangle passed to DoVerb is used; with
  // neither, activation fails.
  if (!context.Read(inPlace.get())) {
    if (pos)
      context.position = *pos;
    else
      hr = E_FAIL;
  }
  if (SUCCEEDED(hr)) hr = CreateControlWindow(parent, context.position);
  // A failure undoes OnInPlaceActivate, so the site is not left treating the control as active.
  if (FAILED(hr)) {
    inPlaceSite_.reset();
    inPlace->OnInPlaceDeactivate();
    return hr;
  }
  // SW_SHOWNA shows the window without activating it, so the host keeps its active window.
  if (verb != OLEIVERB_HIDE) ShowWindow(window_, SW_SHOWNA);
  return S_OK;
}

bool UserControl::TakesFocus() const {
  // A simple frame or a control marked never to be UI-activated does not take the focus and is not
  // a tab stop.
  return !(class_.miscStatus & (OLEMISC_SIMPLEFRAME | OLEMISC_NOUIACTIVATE));
}

HRESULT UserControl::UIActivate() {
  if (!inPlaceSite_) return E_UNEXPECTED;
  // The site, frame and document hear of the activation once; later calls only bring the focus
  // back.
  if (!uiActive_) {
    uiActive_ = true;
    inPlaceSite_->OnUIActivate();
    WindowContext context;
    if (context.Read(inPlaceSite_.get())) {
      if (context.frame) context.frame->SetActiveObject(this, nullptr);
      if (context.document) context.document->SetActiveObject(this, nullptr);
    }
  }
  if (window_ && GetFocus() != window_) SetFocus(window_);
  return S_OK;
}

STDMETHODIMP UserControl::UIDeactivate() {
  return Guarded([&]() -> HRESULT {
    if (!uiActive_ || !inPlaceSite_) return S_OK;
    // The active object is cleared on the document, then the frame, the reverse of UIActivate,
    // before the site's OnUIDeactivate.
    uiActive_ = false;
    WindowContext context;
    if (context.Read(inPlaceSite_.get())) {
      if (context.document) context.document->SetActiveObject(nullptr, nullptr);
      if (context.frame) context.frame->SetActiveObject(nullptr, nullptr);
    }
    inPlaceSite_->OnUIDeactivate(FALSE);
    return S_OK;
  });
}

STDMETHODIMP UserControl::InPlaceDeactivate() {
  return Guarded([&]() -> HRESULT {
    if (!inPlaceSite_) return S_OK;
    UIDeactivate();
    DestroyControlWindow();
    // UIDeactivate needs inPlaceSite_, so it runs before the site is moved out; the move leaves
    // inPlaceSite_ empty while the site is told, so a nested InPlaceDeactivate returns at once.
    ComRef<IOleInPlaceSite> inPlace = std::move(inPlaceSite_);
    inPlace->OnInPlaceDeactivate();
    return S_OK;
  });
}

STDMETHODIMP UserControl::GetWindow(HWND* window) {
  return Guarded([&]() -> HRESULT {
    if (!window) return E_POINTER;
    *window = window_;
    // The handle is written even when it is null, so a caller with no window gets null together
    // with E_FAIL.
    return window_ ? S_OK : E_FAIL;
  });
}

STDMETHODIMP UserControl::SetObjectRects(LPCRECT pos, LPCRECT) {
  return Guarded([&]() -> HRESULT {
    if (!pos) return E_POINTER;
    SIZE perInch = ScreenPixelsPerInch();
    // The extent follows the pixel size the host sets, converted at the screen's pixels per inch.
    extent_ = {PixelsToHimetric(pos->right - pos->left, perInch.cx),
               PixelsToHimetric(pos->bottom - pos->top, perInch.cy)};
    if (window_) MoveWindow(window_, pos->left, pos->top, pos->right - pos->left, pos->bottom - pos->top, TRUE);
    return S_OK;
  });
}

// ---- the window

HRESULT UserControl::CreateControlWindow(HWND parent, const RECT& pos) {
  const std::wstring className = WindowClassName(class_);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  // Registration happens only on first use; ERROR_CLASS_ALREADY_EXISTS still counts as success.
  if (!GetClassInfoExW(Module::Instance(), className.c_str(), &wc)) {
    // CS_DBLCLKS makes the window receive WM_LBUTTONDBLCLK, which SurfaceInput turns into
    // DblClick.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ClassProcedure;
    wc.cbWndExtra = sizeof(LONG_PTR);  // the control; the user data stays free for subclassing
    wc.hInstance = Module::Instance();
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // className lives until the function returns, past both RegisterClassExW and CreateWindowExW.
    wc.lpszClassName = className.c_str();
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return HRESULT_FROM_WIN32(GetLastError());
  }
  // A container of other controls keeps off their areas when it paints; only a control that
  // takes the focus is a tab stop for its host.
  const DWORD style = WS_CHILD | WS_CLIPSIBLINGS | (class_.miscStatus & OLEMISC_SIMPLEFRAME ? WS_CLIPCHILDREN : 0) |
                      (TakesFocus() ? DWORD(WS_TABSTOP) : 0);
  // The control, passed as creation data, reaches ClassProcedure at WM_NCCREATE, which sets
  // window_ before CreateWindowExW returns.
  HWND window = CreateWindowExW(0, className.c_str(), L"", style, pos.left, pos.top,
                                pos.right - pos.left, pos.bottom - pos.top, parent, nullptr, Module::Instance(), this);
  return window ? S_OK : HRESULT_FROM_WIN32(GetLastError());
}

void UserControl::DestroyControlWindow() {
  if (window_) DestroyWindow(window_);  // WM_NCDESTROY forgets the handle
}

LRESULT CALLBACK UserControl::ClassProcedure(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  // The creation data is read here, so window_ and the slot are set before any later message
  // reaches WindowProc.
  if (message == WM_NCCREATE) {
    auto* control = static_cast<UserControl*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    control->window_ = window;
    SetWindowLongPtrW(window, kControlSlot, reinterpret_cast<LONG_PTR>(control));
  }
  auto* control = reinterpret_cast<UserControl*>(GetWindowLongPtrW(window, kControlSlot));
  // Messages that arrive before WM_NCCREATE or after WM_NCDESTROY find no control and go to
  // DefWindowProcW.
  if (!control) return DefWindowProcW(window, message, wp, lp);
  // A handler (a host's event code) may drop the last outside reference to the control.
  ComRef<IOleObject> keep(control);
  const LRESULT result =
      GuardedMessage(window, message, wp, lp, [&] { return control->WindowProc(window, message, wp, lp); });
  // The subclass is attached only after the window's own WM_CREATE handling has run.
  if (message == WM_CREATE) control->AttachSubclass();
  // Clearing the slot and window_ after the last message lets DestroyControlWindow and PixelSize
  // see that no window exists.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, kControlSlot, 0);
    control->window_ = nullptr;
  }
  return result;
}

void UserControl::AttachSubclass() {
  SubclassTarget* subclass = RunTimeSubclass();
  // Requires a subclass, a window and UserMode true, and skips a window that is already
  // subclassed; this check lets WM_CREATE, InitNew and Load all call it.
  if (subclass && window_ && userMode_ && subclass->SubclassedWindow() != window_) subclass->Subclass(window_);
}

LRESULT UserControl::WindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  switch (message) {
    case WM_PAINT:
      PaintWindow();
      return 0;
    // The background is not erased because PaintWindow covers the whole client area with one copy
    // from a bitmap, so no bare background shows between erase and paint.
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE:
      // After Resize, the whole surface is invalidated without erasing.
      Resize();
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_MOUSEACTIVATE:
      // Every click, not only the first: an active control may have lost the focus since.
      if (UserMode() && TakesFocus()) UIActivate();
      return MA_ACTIVATE;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // The site is told of each focus change, and the surface is repainted.
      if (auto controlSite = site_.As<IOleControlSite>(IID_IOleControlSite))
        controlSite->OnFocus(message == WM_SETFOCUS);
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    default:
      return DefWindowProcW(window, message, wp, lp);
  }
}

void UserControl::PaintWindow() {
  PaintDC dc(window_);
  RECT client;
  GetClientRect(window_, &client);
  // Paint draws into an off-screen bitmap of the client size, which is then copied in one step, so
  // the screen never shows a half-drawn surface.
  MemoryCanvas canvas(dc.get(), client.right, client.bottom);
  Paint(canvas.dc(), client);
  BitBlt(dc.get(), 0, 0, client.right, client.bottom, canvas.dc(), 0, 0, SRCCOPY);
}

SIZE UserControl::PixelSize() const {
  // With a window, the size is its client rectangle; without one, extent_ is converted to pixels,
  // as in the 2646 to 100 example above.
  if (window_) {
    RECT client;
    GetClientRect(window_, &client);
    return {client.right, client.bottom};
  }
  SIZE perInch = ScreenPixelsPerInch();
  return {HimetricToPixels(extent_.cx, perInch.cx), HimetricToPixels(extent_.cy, perInch.cy)};
}

void UserControl::SetPixelSize(SIZE size) {
  HDC screen = GetDC(nullptr);
  // Converts to HIMETRIC the same way PixelsToHimetric does and stores the result through
  // SetExtent.
  SIZEL extent{MulDiv(size.cx, 2540, GetDeviceCaps(screen, LOGPIXELSX)),
               MulDiv(size.cy, 2540, GetDeviceCaps(screen, LOGPIXELSY))};
  ReleaseDC(nullptr, screen);
  SetExtent(DVASPECT_CONTENT, &extent);
  if (!window_) return;
  RECT rect;
  GetWindowRect(window_, &rect);
  // Nothing is moved when the window's outer size already matches.
  if (rect.right - rect.left == size.cx && rect.bottom - rect.top == size.cy) return;
  // The window rectangle is in screen coordinates; the site gets the new position in its parent's
  // client coordinates.
  MapWindowPoints(nullptr, GetParent(window_), reinterpret_cast<POINT*>(&rect), 2);
  rect.right = rect.left + size.cx;
  rect.bottom = rect.top + size.cy;
  // sizingWindow_ is true only while SetWindowPos runs, and SetWindowPos sends WM_SIZE before it
  // returns.
  sizingWindow_ = true;
  SetWindowPos(window_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  sizingWindow_ = false;
  // The site is told the new rectangle, with the top-left corner kept and the size as asked.
  if (auto inPlace = site_.As<IOleInPlaceSite>(IID_IOleInPlaceSite)) inPlace->OnPosRectChange(&rect);
}

void UserControl::Refresh() {
  // A windowless control asks the view sink to redraw instead; index -1 stands for the whole
  // content.
  if (window_)
    InvalidateRect(window_, nullptr, FALSE);
  else if (viewSink_)
    viewSink_->OnViewChange(DVASPECT_CONTENT, -1);
}

// ---- IOleControl

STDMETHODIMP UserControl::GetControlInfo(CONTROLINFO* info) {
  return Guarded([&]() -> HRESULT {
    if (!info) return E_POINTER;
    accessKeys_.Fill(*info);
    return S_OK;
  });
}

STDMETHODIMP UserControl::OnMnemonic(MSG* message) {
  return Guarded([&]() -> HRESULT {
    if (!message) return E_POINTER;
    // An access key handler may run host code that drops the last reference, so the control is
    // held first.
    ComRef<IOleObject> keep(this);
    if (accessKeys_.Matches(*message)) {
      AccessKeyPress(*message);
      return S_OK;
    }
    // Access keys set through SetAccessKeys come first; other messages go to Mnemonic, and S_FALSE
    // is returned when it declines.
    return Mnemonic(*message) ? S_OK : S_FALSE;
  });
}

void UserControl::SetAccessKeys(const std::wstring& keys) {
  // The site is asked to reread the control information only when the keys really change.
  if (keys == accessKeys_.Keys()) return;
  accessKeys_.Set(keys);
  if (auto controlSite = site_.As<IOleControlSite>(IID_IOleControlSite)) controlSite->OnControlInfoChanged();
}

STDMETHODIMP UserControl::OnAmbientPropertyChange(DISPID id) {
  return Guarded([&]() -> HRESULT {
    // DISPID_UNKNOWN means that several ambient properties may have changed, so UserMode is reread
    // for it too.
    if (id == DISPID_AMBIENT_USERMODE || id == DISPID_UNKNOWN) ReadUserMode();
    AmbientChanged(id);
    Refresh();
    return S_OK;
  });
}

STDMETHODIMP UserControl::FreezeEvents(BOOL freeze) {
  return Guarded([&]() -> HRESULT {
    // A nesting count: two freezes and one thaw leave 1, so events are still dropped, and a thaw
    // at 0 stays at 0.
    frozen_ += freeze ? 1 : (frozen_ > 0 ? -1 : 0);
    return S_OK;
  });
}

// ---- IViewObject2

STDMETHODIMP UserControl::Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC dc, LPCRECTL bounds, LPCRECTL,
                               BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) {
  return Guarded([&]() -> HRESULT {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!dc || !bounds) return E_INVALIDARG;
    // The host's bounds become the paint rectangle directly, so drawing needs no window.
    RECT rect{bounds->left, bounds->top, bounds->right, bounds->bottom};
    Paint(dc, rect);
    return S_OK;
  });
}

STDMETHODIMP UserControl::SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) {
  return Guarded([&]() -> HRESULT {
    viewAspects_ = aspects;
    viewFlags_ = flags;
    viewSink_ = sink;
    return S_OK;
  });
}

STDMETHODIMP UserControl::GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) {
  return Guarded([&]() -> HRESULT {
    if (aspects) *aspects = viewAspects_;
    if (flags) *flags = viewFlags_;
    if (sink) *sink = ComRef<IAdviseSink>(viewSink_).detach();
    return S_OK;
  });
}

STDMETHODIMP UserControl::GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, LPSIZEL size) {
  return Guarded([&]() -> HRESULT { return GetExtent(aspect, size); });
}

// ---- persistence

STDMETHODIMP UserControl::GetClassID(CLSID* clsid) {
  return Guarded([&]() -> HRESULT {
    if (!clsid) return E_POINTER;
    *clsid = *class_.clsid;
    return S_OK;
  });
}

STDMETHODIMP UserControl::InitNew() {
  const HRESULT hr = Guarded([&]() -> HRESULT {
    InitProperties();
    dirty_ = false;
    return S_OK;
  });
  AttachSubclass();  // a window made before the properties came
  return hr;
}

STDMETHODIMP UserControl::Load(IPropertyBag* bag, IErrorLog*) {
  const HRESULT hr = Guarded([&]() -> HRESULT {
    if (!bag) return E_POINTER;
    ReadProperties(bag);
    dirty_ = false;
    Refresh();
    return S_OK;
  });
  AttachSubclass();  // a window made before the properties came, also after a failed read
  return hr;
}

STDMETHODIMP UserControl::Save(IPropertyBag* bag, BOOL clearDirty, BOOL) {
  return Guarded([&]() -> HRESULT {
    if (!bag) return E_POINTER;
    WriteProperties(bag);
    if (clearDirty) dirty_ = false;
    return S_OK;
  });
}

STDMETHODIMP UserControl::Load(LPSTREAM stream) {
  return Guarded([&]() -> HRESULT {
    if (!stream) return E_POINTER;
    // The stream form holds a property bag, so loading parses the bag and then takes the bag path,
    // AttachSubclass included.
    ComRef<PropertyBag> bag = ComRef<PropertyBag>::Adopt(PropertyBag::Create());
    if (!bag) return E_OUTOFMEMORY;
    HRESULT hr = bag->LoadFrom(stream);
    return FAILED(hr) ? hr : Load(bag.get(), nullptr);
  });
}

STDMETHODIMP UserControl::Save(LPSTREAM stream, BOOL clearDirty) {
  return Guarded([&]() -> HRESULT {
    if (!stream) return E_POINTER;
    ComRef<PropertyBag> bag = ComRef<PropertyBag>::Adopt(PropertyBag::Create());
    if (!bag) return E_OUTOFMEMORY;
    WriteProperties(bag.get());
    HRESULT hr = bag->SaveTo(stream);
    // dirty_ is cleared only when writing to the stream succeeded.
    if (SUCCEEDED(hr) && clearDirty) dirty_ = false;
    return hr;
  });
}

STDMETHODIMP UserControl::GetSizeMax(ULARGE_INTEGER* size) {
  return Guarded([&]() -> HRESULT {
    if (!size) return E_POINTER;
    ComRef<IStream> stream;
    // A growable memory stream receives a full save, and its position after the save is the byte
    // count.
    HRESULT hr = CreateStreamOnHGlobal(nullptr, TRUE, stream.put());
    // FALSE keeps the dirty flag, since measuring is not saving.
    if (SUCCEEDED(hr)) hr = Save(stream.get(), FALSE);
    LARGE_INTEGER zero{};
    if (SUCCEEDED(hr)) hr = stream->Seek(zero, STREAM_SEEK_CUR, size);
    return hr;
  });
}

namespace {
// A value of the bag as type `vt`; false (and `value` empty) when it has none.
bool ReadAs(IPropertyBag* bag, const wchar_t* name, VARTYPE vt, VARIANT& value) {
  // The value too, not the type alone (all VariantInit promises): a bag may clear what it
  // is handed, and an empty string or a zero is what it must find there.
  value = VARIANT{};
  V_VT(&value) = vt;
  if (SUCCEEDED(bag->Read(name, &value, nullptr)) && V_VT(&value) == vt) return true;
  VariantClear(&value);
  return false;
}
}  // namespace

// A missing value and a value of another type both give fallback; no conversion is tried.
long UserControl::ReadLong(IPropertyBag* bag, const wchar_t* name, long fallback) {
  VARIANT v;
  return ReadAs(bag, name, VT_I4, v) ? V_I4(&v) : fallback;
}

bool UserControl::ReadBool(IPropertyBag* bag, const wchar_t* name, bool fallback) {
  VARIANT v;
  return ReadAs(bag, name, VT_BOOL, v) ? V_BOOL(&v) != VARIANT_FALSE : fallback;
}

std::wstring UserControl::ReadString(IPropertyBag* bag, const wchar_t* name, const std::wstring& fallback) {
  VARIANT v;
  if (!ReadAs(bag, name, VT_BSTR, v)) return fallback;
  // A null BSTR reads as an empty string, and the length form keeps any embedded nulls.
  std::wstring text(V_BSTR(&v) ? V_BSTR(&v) : L"", SysStringLen(V_BSTR(&v)));
  VariantClear(&v);
  return text;
}

void UserControl::WriteLong(IPropertyBag* bag, const wchar_t* name, long value) {
  VARIANT v;
  V_VT(&v) = VT_I4;
  V_I4(&v) = value;
  bag->Write(name, &v);
}

void UserControl::WriteBool(IPropertyBag* bag, const wchar_t* name, bool value) {
  VARIANT v;
  V_VT(&v) = VT_BOOL;
  V_BOOL(&v) = value ? VARIANT_TRUE : VARIANT_FALSE;
  bag->Write(name, &v);
}

void UserControl::WriteString(IPropertyBag* bag, const wchar_t* name, const std::wstring& value) {
  VARIANT v;
  V_VT(&v) = VT_BSTR;
  V_BSTR(&v) = SysAllocStringLen(value.data(), UINT(value.size()));
  bag->Write(name, &v);
  // The caller keeps ownership of the written BSTR and frees it here.
  VariantClear(&v);
}

// ---- connection points

STDMETHODIMP UserControl::EnumConnectionPoints(IEnumConnectionPoints** points) {
  return Guarded([&] { return EnumerateConnectionPoints({&events_, &propertyNotify_}, points); });
}

STDMETHODIMP UserControl::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
  return Guarded([&]() -> HRESULT {
    if (!point) return E_POINTER;
    *point = nullptr;
    if (IsEqualIID(iid, events_.Iid()))
      return Hand(static_cast<IConnectionPoint*>(&events_), reinterpret_cast<void**>(point));
    if (IsEqualIID(iid, propertyNotify_.Iid()))
      return Hand(static_cast<IConnectionPoint*>(&propertyNotify_), reinterpret_cast<void**>(point));
    return CONNECT_E_NOCONNECTION;
  });
}

void UserControl::FireEvent(DISPID id, VARIANT* args, std::size_t count) {
  // Events fired while frozen are dropped, not queued.
  if (frozen_ > 0) return;
  // A sink's handler may release the control, so a reference is held for the whole loop.
  ComRef<IOleObject> keep(this);
  for (auto& sink : events_.Sinks<IDispatch>()) {
    // args go into DISPPARAMS unchanged, so the caller lays them out last argument first, as
    // IDispatch::Invoke expects.
    DISPPARAMS params{args, nullptr, UINT(count), 0};
    EXCEPINFO exception{};
    UINT argError = 0;
    sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, &exception, &argError);
    // A sink may fill in the exception strings; they are freed here, and the sink's failure is not
    // passed on.
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
  }
}

void UserControl::PropertyChanged(const wchar_t* name) {
  dirty_ = true;
  // The name is mapped to its member id through the dual interface's type information; without
  // that information, the sinks get DISPID_UNKNOWN.
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  if (dispatchInfo_) dispatchInfo_->GetIDsOfNames(names, 1, &id);
  for (auto& sink : propertyNotify_.Sinks<IPropertyNotifySink>()) sink->OnChanged(id);
}

// ---- ambient and extender

HRESULT UserControl::Ambient(DISPID id, VARIANT* value) const {
  // value starts out empty, so callers can clear it whatever happens.
  VariantInit(value);
  ComRef<IDispatch> ambient = site_.As<IDispatch>(IID_IDispatch);
  if (!ambient) return E_NOINTERFACE;
  DISPPARAMS none{};
  return ambient->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, value, nullptr, nullptr);
}

bool UserControl::AmbientAs(DISPID id, VARTYPE vt, VARIANT& value) const {
  // Converts the value in place to vt and clears it on any failure.
  if (SUCCEEDED(Ambient(id, &value)) && SUCCEEDED(VariantChangeType(&value, &value, 0, vt))) return true;
  VariantClear(&value);
  return false;
}

bool UserControl::AmbientBool(DISPID id, bool fallback) const {
  VARIANT v;
  return AmbientAs(id, VT_BOOL, v) ? V_BOOL(&v) != VARIANT_FALSE : fallback;
}

long UserControl::AmbientLong(DISPID id, long fallback) const {
  VARIANT v;
  return AmbientAs(id, VT_I4, v) ? V_I4(&v) : fallback;
}

// When the site gives no answer, the control is taken to be in user mode rather than design mode.
void UserControl::ReadUserMode() { userMode_ = AmbientBool(DISPID_AMBIENT_USERMODE, true); }

ComRef<IFont> UserControl::AmbientFont() const {
  VARIANT v;
  ComRef<IFont> font;
  // Accepts the font as either an IDispatch or an IUnknown, then asks it for IFont.
  if (SUCCEEDED(Ambient(DISPID_AMBIENT_FONT, &v)) && (V_VT(&v) == VT_DISPATCH || V_VT(&v) == VT_UNKNOWN) && V_UNKNOWN(&v))
    V_UNKNOWN(&v)->QueryInterface(IID_IFont, font.put_void());
  VariantClear(&v);
  return font;
}

ComRef<IDispatch> UserControl::Extender() const {
  ComRef<IDispatch> extender;
  // The extender stays null when the site gives no extended control.
  if (auto controlSite = site_.As<IOleControlSite>(IID_IOleControlSite)) controlSite->GetExtendedControl(extender.put());
  return extender;
}

// ---- errors and class information

HRESULT UserControl::RaiseError(long number, const std::wstring& source, const std::wstring& description) const {
  ComRef<ICreateErrorInfo> create;
  if (SUCCEEDED(CreateErrorInfo(create.put()))) {
    create->SetGUID(*class_.dispatch);
    create->SetSource(const_cast<LPOLESTR>(source.c_str()));
    create->SetDescription(const_cast<LPOLESTR>(description.c_str()));
    if (auto info = create.As<IErrorInfo>(IID_IErrorInfo)) SetErrorInfo(0, info.get());
  }
  // Only the low 16 bits of number are kept: 0x10005 gives 0x800A0005.
  return MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, number & 0xFFFF);
}

HRESULT UserControl::RaiseError(long number) const {
  BSTR name = nullptr;
  // Index -1 asks for the library's own name, which is used as the error source.
  if (typeLib_) typeLib_->GetDocumentation(-1, &name, nullptr, nullptr, nullptr);
  std::wstring source(name ? name : L"", SysStringLen(name));
  SysFreeString(name);
  return RaiseError(number, source, StandardErrorText(number));
}

HRESULT UserControl::InvalidPropertyValue(const std::wstring& source) const {
  return RaiseError(380, source, StandardErrorText(380));
}

HRESULT UserControl::StoreColor(OLE_COLOR& stored, OLE_COLOR value, const wchar_t* name, const std::wstring& source) {
  // An invalid colour leaves stored unchanged and raises the invalid-value error.
  return ValidOleColor(value) ? Store(stored, value, name) : InvalidPropertyValue(source);
}

STDMETHODIMP UserControl::GetClassInfo(ITypeInfo** info) {
  return Guarded([&]() -> HRESULT {
    if (!info) return E_POINTER;
    *info = nullptr;
    return typeLib_ ? typeLib_->GetTypeInfoOfGuid(*class_.clsid, info) : TYPE_E_CANTLOADLIBRARY;
  });
}

STDMETHODIMP UserControl::GetGUID(DWORD kind, GUID* guid) {
  return Guarded([&]() -> HRESULT {
    if (!guid) return E_POINTER;
    // Only the default source interface is answered, and it is the events interface.
    if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) return E_INVALIDARG;
    *guid = *class_.events;
    return S_OK;
  });
}

STDMETHODIMP UserControl::InterfaceSupportsErrorInfo(REFIID iid) {
  // Rich error information is claimed only for the dual interface, the same GUID that RaiseError
  // sets on its error object.
  return Guarded([&]() -> HRESULT { return IsEqualIID(iid, *class_.dispatch) ? S_OK : S_FALSE; });
}

}  // namespace albrix

/*
 * The test container sites one control in a window of its own and answers it as client site,
 * in-place site, control site and frame from the same object, with ambient properties served
 * through Invoke. Site loads or initialises the control, connects the event and property-change
 * recorders, then activates it in place in that window. Unsite, which the destructor and each new
 * Site call first, unadvises the sinks, closes the control, clears its site and drops every
 * reference along with what was recorded. Drop unadvises and releases without closing, so the
 * control keeps its site pointer and the container must outlive it.
 */
#include "TestContainer.h"

#include <oleauto.h>

namespace albrix::test {

namespace {

constexpr wchar_t kWindowClass[] = L"AlbrixTestContainer";

// The class uses DefWindowProcW, so the container window handles no message of its own.
void RegisterWindowClass() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  wc.lpszClassName = kWindowClass;
  RegisterClassExW(&wc);  // already there for the second container of a test program
}

// Hands out an interface pointer with the reference QueryInterface requires; on this container
// AddRef counts nothing, so the reference keeps nothing alive.
template <class T>
HRESULT Hand(T* object, void** out) {
  *out = object;
  object->AddRef();
  return S_OK;
}

}  // namespace

TestContainer::TestContainer() {
  RegisterWindowClass();
  window_ = CreateWindowExW(0, kWindowClass, L"test container", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 320, 200,
                            nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  events_ = ComRef<EventRecorder>::Adopt(EventRecorder::Create());
  changes_ = ComRef<PropertyChangeRecorder>::Adopt(PropertyChangeRecorder::Create());
}

// Unsites before destroying the window, so the control is closed while the parent it was activated
// in still exists.
TestContainer::~TestContainer() {
  Unsite();
  DestroyWindow(window_);
}

// Unsites first, so siting again replaces the previous control and starts with empty event and
// change records. The font size is in currency units of 1/10000 point: 9 points becomes 90000.
HRESULT TestContainer::Site(IUnknown* control, const Options& options) {
  Unsite();
  userMode_ = options.userMode;
  displayAsDefault_ = options.displayAsDefault;
  position_ = options.position;
  FONTDESC desc{};
  desc.cbSizeofstruct = sizeof desc;
  desc.lpstrName = const_cast<LPOLESTR>(L"宋体");
  desc.cySize.Lo = options.fontPoints * 10000;
  desc.sWeight = FW_NORMAL;
  desc.sCharset = GB2312_CHARSET;
  // Reset first so a failed creation leaves no font, and Invoke then answers DISP_E_MEMBERNOTFOUND
  // for the ambient Font.
  font_.reset();
  OleCreateFontIndirect(&desc, IID_IFontDisp, font_.put_void());
  HRESULT hr = control->QueryInterface(IID_IOleObject, object_.put_void());
  if (FAILED(hr)) return hr;
  // Optional: a control without IDispatch is still sited, but Control() returns null.
  control->QueryInterface(IID_IDispatch, dispatch_.put_void());
  DWORD status = 0;
  object_->GetMiscStatus(DVASPECT_CONTENT, &status);
  // Ambient properties must be answerable before the control loads its properties.
  if (status & OLEMISC_SETCLIENTSITEFIRST) object_->SetClientSite(this);
  ComRef<IPersistPropertyBag> persist;
  hr = control->QueryInterface(IID_IPersistPropertyBag, persist.put_void());
  // A control without IPersistPropertyBag fails Site with the QueryInterface error, as does a
  // failed Load or InitNew; with OLEMISC_SETCLIENTSITEFIRST the site is already set by then.
  if (SUCCEEDED(hr)) hr = options.saved ? persist->Load(options.saved, nullptr) : persist->InitNew();
  if (FAILED(hr)) return hr;
  if (!(status & OLEMISC_SETCLIENTSITEFIRST)) object_->SetClientSite(this);

  ComRef<IProvideClassInfo2> classInfo;
  ComRef<IConnectionPointContainer> points;
  GUID eventsIid{};
  // The event sink connects only if every step succeeds, from the class info's default source IID
  // to its connection point; otherwise eventPoint_ stays empty and Disconnect skips it.
  if (SUCCEEDED(control->QueryInterface(IID_IProvideClassInfo2, classInfo.put_void())) &&
      SUCCEEDED(classInfo->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &eventsIid)) &&
      SUCCEEDED(control->QueryInterface(IID_IConnectionPointContainer, points.put_void())) &&
      SUCCEEDED(points->FindConnectionPoint(eventsIid, eventPoint_.put())))
    eventPoint_->Advise(static_cast<IDispatch*>(events_.get()), &eventCookie_);
  // The change sink connects independently and needs only the connection point container.
  if (points && SUCCEEDED(points->FindConnectionPoint(IID_IPropertyNotifySink, changePoint_.put())))
    changePoint_->Advise(changes_.get(), &changeCookie_);

  if (options.show) ShowWindow(window_, SW_SHOWNOACTIVATE);
  // The in-place activation's result is Site's result; the control becomes a child of window_ at
  // position_.
  return object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, this, 0, window_, &position_);
}

// Sinks are unadvised before Close, and the site is cleared after it so the control drops its
// pointer back to the container.
void TestContainer::Unsite() {
  if (object_) {
    Disconnect();
    object_->Close(OLECLOSE_NOSAVE);
    object_->SetClientSite(nullptr);
  }
  LetGo();
}

// Neither closes the control nor clears its site.
void TestContainer::Drop() {
  Disconnect();
  LetGo();
}

// Each point is reset after its Unadvise, so a second call does nothing.
void TestContainer::Disconnect() {
  if (eventPoint_) eventPoint_->Unadvise(eventCookie_);
  eventPoint_.reset();
  if (changePoint_) changePoint_->Unadvise(changeCookie_);
  changePoint_.reset();
}

void TestContainer::LetGo() {
  active_.reset();
  dispatch_.reset();
  object_.reset();
  events_->Clear();
  changes_->changed.clear();
}

// Null when no control is sited or it is not yet in-place active.
HWND TestContainer::ControlWindow() const {
  HWND window = nullptr;
  if (auto inPlace = object_.As<IOleInPlaceObject>(IID_IOleInPlaceObject)) inPlace->GetWindow(&window);
  return window;
}

// The value is stored before the control is told, so it reads the new value back.
void TestContainer::SetUserMode(bool userMode) {
  userMode_ = userMode;
  TellAmbientChanged(DISPID_AMBIENT_USERMODE);
}

void TestContainer::SetDisplayAsDefault(bool isDefault) {
  displayAsDefault_ = isDefault;
  TellAmbientChanged(DISPID_AMBIENT_DISPLAYASDEFAULT);
}

// Does nothing when no control is sited or it lacks IOleControl.
void TestContainer::TellAmbientChanged(DISPID id) {
  if (auto control = object_.As<IOleControl>(IID_IOleControl)) control->OnAmbientPropertyChange(id);
}

// Each interface is cast to its own base so the right vtable pointer is handed out; IUnknown
// always comes through IOleClientSite for one identity, and IOleWindow, inherited twice, through
// IOleInPlaceSite.
STDMETHODIMP TestContainer::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleClientSite))
    return Hand(static_cast<IOleClientSite*>(this), object);
  if (IsEqualIID(iid, IID_IOleWindow) || IsEqualIID(iid, IID_IOleInPlaceSite))
    return Hand(static_cast<IOleInPlaceSite*>(this), object);
  if (IsEqualIID(iid, IID_IOleControlSite)) return Hand(static_cast<IOleControlSite*>(this), object);
  if (IsEqualIID(iid, IID_IOleInPlaceUIWindow) || IsEqualIID(iid, IID_IOleInPlaceFrame))
    return Hand(static_cast<IOleInPlaceFrame*>(this), object);
  if (IsEqualIID(iid, IID_IDispatch)) return Hand(static_cast<IDispatch*>(this), object);
  return E_NOINTERFACE;
}

STDMETHODIMP TestContainer::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
  if (moniker) *moniker = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP TestContainer::GetContainer(IOleContainer** container) {
  if (container) *container = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP TestContainer::GetWindow(HWND* window) {
  if (!window) return E_POINTER;
  *window = window_;
  return S_OK;
}

// The frame also serves as the UI window, so the document is null; position and clip are both
// position_, and the frame offers no accelerators.
STDMETHODIMP TestContainer::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                             LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO info) {
  if (!frame || !document || !position || !clip || !info) return E_POINTER;
  Hand(static_cast<IOleInPlaceFrame*>(this), reinterpret_cast<void**>(frame));
  *document = nullptr;
  *position = position_;
  *clip = position_;
  info->fMDIApp = FALSE;
  info->hwndFrame = window_;
  info->haccel = nullptr;
  info->cAccelEntries = 0;
  return S_OK;
}

STDMETHODIMP TestContainer::GetExtendedControl(IDispatch** extender) {
  if (extender) *extender = nullptr;
  return E_NOTIMPL;
}

// Counts both gaining and losing focus.
STDMETHODIMP TestContainer::OnFocus(BOOL) {
  ++focusChanges_;
  return S_OK;
}

STDMETHODIMP TestContainer::SetActiveObject(IOleInPlaceActiveObject* active, LPCOLESTR) {
  active_ = active;
  return S_OK;
}

STDMETHODIMP TestContainer::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

// Answers property gets only. BackColor is an OLE_COLOR with the high bit set, which marks
// COLOR_BTNFACE as a system colour index; the font is AddRef'd and the name allocated because the
// caller owns the result.
STDMETHODIMP TestContainer::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                                   UINT*) {
  if (!(flags & DISPATCH_PROPERTYGET) || !result) return DISP_E_MEMBERNOTFOUND;
  VariantInit(result);
  switch (id) {
    case DISPID_AMBIENT_USERMODE:
    case DISPID_AMBIENT_DISPLAYASDEFAULT:
      V_VT(result) = VT_BOOL;
      V_BOOL(result) = (id == DISPID_AMBIENT_USERMODE ? userMode_ : displayAsDefault_) ? VARIANT_TRUE : VARIANT_FALSE;
      return S_OK;
    case DISPID_AMBIENT_FONT:
      if (!font_) return DISP_E_MEMBERNOTFOUND;
      V_VT(result) = VT_DISPATCH;
      V_DISPATCH(result) = font_.get();
      font_->AddRef();
      return S_OK;
    case DISPID_AMBIENT_BACKCOLOR:
      V_VT(result) = VT_I4;
      V_I4(result) = long(0x80000000 | COLOR_BTNFACE);
      return S_OK;
    case DISPID_AMBIENT_DISPLAYNAME:
      V_VT(result) = VT_BSTR;
      V_BSTR(result) = SysAllocString(L"Control1");
      return S_OK;
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

}  // namespace albrix::test

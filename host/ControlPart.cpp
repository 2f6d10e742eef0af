/*
 * Hosts one ActiveX control on a form part. Create makes the object, attaches a ControlSite, loads
 * the saved design values, connects an EventSink to the control's default source interface and
 * activates the control in place. Destroy undoes all of this in reverse order. Get, Put and Call
 * reach the control's members by name through IDispatch, and the typed helpers convert the
 * results. UI activation and focus are tracked with the owning PartHost, so that at most one
 * control is active per keeper and GotFocus/LostFocus are raised in pairs. TranslateKey,
 * TakeDefaultKey and TryMnemonic pass keyboard messages on to the control.
 */
#include "ControlPart.h"

#include <olectl.h>

#include "ControlFactory.h"
#include "ControlSite.h"
#include "DesignBag.h"
#include "EventSink.h"
#include "Extender.h"
#include "Form.h"
#include "ProgramFolder.h"

namespace albrix {

namespace {

// HIMETRIC units are hundredths of a millimetre, 2540 to the inch. At 96 dpi, 96 pixels become
// 2540.
SIZEL Himetric(long widthPixels, long heightPixels) {
  HDC screen = GetDC(nullptr);
  SIZEL size{MulDiv(widthPixels, 2540, GetDeviceCaps(screen, LOGPIXELSX)),
             MulDiv(heightPixels, 2540, GetDeviceCaps(screen, LOGPIXELSY))};
  ReleaseDC(nullptr, screen);
  return size;
}

// The type information of a class's default source interface.
ComRef<ITypeInfo> DefaultSourceInfo(IUnknown* object) {
  ComRef<IProvideClassInfo> provide;
  ComRef<ITypeInfo> coclass;
  object->QueryInterface(IID_IProvideClassInfo, provide.put_void());
  // Returns null when the object cannot describe its class.
  if (!provide || FAILED(provide->GetClassInfo(coclass.put()))) return {};
  TYPEATTR* attr = nullptr;
  if (FAILED(coclass->GetTypeAttr(&attr))) return {};
  ComRef<ITypeInfo> source;
  // Stops at the first implemented interface flagged both default and source. If that reference
  // cannot be resolved, the result stays null.
  for (UINT i = 0; i < attr->cImplTypes && !source; ++i) {
    INT flags = 0;
    HREFTYPE ref;
    if (SUCCEEDED(coclass->GetImplTypeFlags(i, &flags)) &&
        (flags & (IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE)) == (IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE) &&
        SUCCEEDED(coclass->GetRefTypeOfImplType(i, &ref)))
      coclass->GetRefTypeInfo(ref, source.put());
  }
  coclass->ReleaseTypeAttr(attr);
  return source;
}

}  // namespace

// Default is false when the design data does not give it.
ControlPart::ControlPart(PartHost& host, const DesignPart& design, Part* container)
    : Part(host, design, container),
      progId_(design.kind),
      saved_(design.saved),
      default_(BoolOf(design.values, L"Default", false)) {}

// Destroy returns at once for a part whose control was never made.
ControlPart::~ControlPart() { Destroy(); }

// When no route gives a control, the part stays empty, and the later calls check object_ or ole_
// before using them.
void ControlPart::Create() {
  object_ = CreateControl(progId_, ProgramFolder());
  if (!object_) return;
  ole_ = object_.As<IOleObject>(IID_IOleObject);
  dispatch_ = object_.As<IDispatch>(IID_IDispatch);
  site_ = new ControlSite(*this);
  DWORD status = 0;
  if (ole_) ole_->GetMiscStatus(DVASPECT_CONTENT, &status);
  // Without IOleObject the status stays 0, so neither flag is taken.
  bool siteFirst = ole_ && (status & OLEMISC_SETCLIENTSITEFIRST);
  if (status & OLEMISC_INVISIBLEATRUNTIME) SetVisible(false);  // forms only run: never shown
  // Only controls that ask for the site first get it before their data is loaded. Persist attaches
  // it afterwards for every other control.
  if (siteFirst) ole_->SetClientSite(site_);
  Persist(siteFirst);
  ConnectEvents();
  // FocusChanged ignores everything until this point, so focus moves made during loading raise no
  // events.
  raisesEvents_ = true;
  Activate();
}

// A property bag is preferred over stream initialisation. A control offering neither is left
// unloaded.
void ControlPart::Persist(bool siteSet) {
  if (auto bagged = object_.As<IPersistPropertyBag>(IID_IPersistPropertyBag)) {
    // A part of design data was placed and saved at design time: it is loaded, its values
    // left out of the design being its defaults, never placed anew.
    auto* bag = new DesignBag(saved_);
    bagged->Load(bag, nullptr);
    bag->Release();
  } else if (auto streamed = object_.As<IPersistStreamInit>(IID_IPersistStreamInit)) {
    streamed->InitNew();
  }
  if (ole_ && !siteSet) ole_->SetClientSite(site_);
}

// Needs both the default source IID and a matching connection point. When Advise fails, the cookie
// and point are cleared so Destroy does not unadvise. sink_ stays set and is detached in Destroy.
void ControlPart::ConnectEvents() {
  GUID events{};
  auto provide2 = object_.As<IProvideClassInfo2>(IID_IProvideClassInfo2);
  if (!provide2 || FAILED(provide2->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &events))) return;
  auto points = object_.As<IConnectionPointContainer>(IID_IConnectionPointContainer);
  if (!points || FAILED(points->FindConnectionPoint(events, eventPoint_.put()))) return;
  ComRef<ITypeInfo> info = DefaultSourceInfo(object_.get());
  sink_ = new EventSink(*this, events, info.get());
  if (FAILED(eventPoint_->Advise(sink_, &eventCookie_))) {
    eventCookie_ = 0;
    eventPoint_.reset();
  }
}

// The extent is set before DoVerb, so the control knows its size when it activates. A windowless
// control leaves window_ null, and that null is what gets registered.
void ControlPart::Activate() {
  if (!ole_) return;
  SIZEL extent = Himetric(Width(), Height());
  ole_->SetExtent(DVASPECT_CONTENT, &extent);
  RECT r{Left(), Top(), Left() + Width(), Top() + Height()};
  ole_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_, 0, ParentWindow(), &r);
  if (auto inPlace = object_.As<IOleInPlaceObject>(IID_IOleInPlaceObject)) inPlace->GetWindow(&window_);
  Register(window_);
  Placed();
  // A disabled part pushes the state into the control. An enabled part whose control was saved
  // with Enabled false changes only the part's own state.
  if (!Enabled())
    SetEnabled(false);
  else if (OwnEnabledFalse())
    Part::SetEnabled(false);  // a control saved disabled stays so, its extender reading what it says
}

// Events are stopped first and focus dropped before the control is deactivated and closed. That
// way nothing it raises while shutting down reaches the form.
void ControlPart::Destroy() {
  if (!object_) return;
  raisesEvents_ = false;
  if (Owner().FocusedControl() == this) Owner().SetFocusedControl(nullptr);
  if (eventPoint_ && eventCookie_) eventPoint_->Unadvise(eventCookie_);
  eventPoint_.reset();
  if (auto inPlace = object_.As<IOleInPlaceObject>(IID_IOleInPlaceObject)) inPlace->InPlaceDeactivate();
  UIActivated(false);  // the host forgets the part even when its control did not say so
  if (ole_) {
    ole_->Close(OLECLOSE_NOSAVE);
    ole_->SetClientSite(nullptr);
  }
  Register(nullptr);
  window_ = nullptr;
  // Each helper is detached from this part before it is released, since the control may still hold
  // its own references to the site, sink or extender.
  if (sink_) std::exchange(sink_, nullptr)->Detach();
  if (extender_) {
    extender_->Detach();
    std::exchange(extender_, nullptr)->Release();
  }
  if (site_) {
    site_->Detach();
    std::exchange(site_, nullptr)->Release();
  }
  dispatch_.reset();
  ole_.reset();
  object_.reset();
}

// The extender is created once and kept. Each call adds a reference, which the caller must
// release, and the result is null when there is no control.
IDispatch* ControlPart::Extender() {
  if (!object_) return nullptr;
  if (!extender_) extender_ = new albrix::Extender(*this);
  extender_->AddRef();
  return extender_;
}

// Repeats Activate's extent and rectangle for a moved or resized part. The clip rectangle equals
// the position.
void ControlPart::Moved() {
  if (!ole_) return;
  SIZEL extent = Himetric(Width(), Height());
  ole_->SetExtent(DVASPECT_CONTENT, &extent);
  RECT r{Left(), Top(), Left() + Width(), Top() + Height()};
  if (auto inPlace = object_.As<IOleInPlaceObject>(IID_IOleInPlaceObject)) inPlace->SetObjectRects(&r, &r);
}

// A failed Put is ignored, so controls without an Enabled property still follow the part.
void ControlPart::SetEnabled(bool enabled) {
  Part::SetEnabled(enabled);
  VARIANT v;
  V_VT(&v) = VT_BOOL;
  V_BOOL(&v) = enabled ? VARIANT_TRUE : VARIANT_FALSE;
  Put(L"Enabled", v);  // the control's own Enabled, when it has one
}

// The Form that owns the owner's window when there is one, otherwise the owner itself.
PartHost& ControlPart::ActivityKeeper() const {
  Form* form = Form::FromWindow(Owner().Window());
  return form ? static_cast<PartHost&>(*form) : Owner();
}

// Keeps one active control per keeper. The previous control is asked to deactivate only after this
// one is recorded, so if that leads back to previous->UIActivated(false), its check finds another
// active control and leaves it in place.
void ControlPart::UIActivated(bool active) {
  uiActive_ = active;
  if (!active) {
    if (keeper_ && keeper_->ActiveControl() == this) keeper_->SetActiveControl(nullptr);
    keeper_ = nullptr;
    return;
  }
  PartHost& keeper = ActivityKeeper();
  keeper_ = &keeper;
  ControlPart* previous = keeper.ActiveControl();
  keeper.SetActiveControl(this);
  if (previous && previous != this) previous->UIDeactivate();
}

// Focus moving from control A to B raises A's LostFocus and then B's GotFocus.
void ControlPart::FocusChanged(bool focused) {
  if (!raisesEvents_) return;
  PartHost& host = Owner();
  ControlPart* holder = host.FocusedControl();
  if (focused) {
    if (holder == this) return;  // back from another program or window
    host.SetFocusedControl(this);
    if (holder) host.Raise(*holder, L"LostFocus");
    host.Raise(*this, L"GotFocus");
    return;
  }
  // The focus is already where it goes: nowhere on this thread when another program took it.
  HWND now = GetFocus();
  if (holder != this || !now || now == window_ || IsChild(window_, now) ||
      GetAncestor(now, GA_ROOT) != GetAncestor(window_, GA_ROOT))
    return;
  host.SetFocusedControl(nullptr);
  host.Raise(*this, L"LostFocus");
}

void ControlPart::UIDeactivate() {
  if (auto inPlace = object_.As<IOleInPlaceObject>(IID_IOleInPlaceObject)) inPlace->UIDeactivate();
}

// Only a control with an in-place window is UI-activated.
void ControlPart::SetFocus() {
  if (ole_ && window_) {
    RECT r{Left(), Top(), Left() + Width(), Top() + Height()};
    ole_->DoVerb(OLEIVERB_UIACTIVATE, nullptr, site_, 0, ParentWindow(), &r);
  }
  Part::SetFocus();
}

// Returns false when there is no Enabled property or it is not a bool.
bool ControlPart::OwnEnabledFalse() {
  VARIANT enabled;
  VariantInit(&enabled);
  const bool off = SUCCEEDED(Get(L"Enabled", &enabled)) && V_VT(&enabled) == VT_BOOL && V_BOOL(&enabled) == VARIANT_FALSE;
  VariantClear(&enabled);
  return off;
}

// Returns E_NOINTERFACE without IDispatch, and Get, Put and Call pass that failure on.
HRESULT ControlPart::IdOf(const wchar_t* member, DISPID* id) const {
  if (!dispatch_) return E_NOINTERFACE;
  LPOLESTR name = const_cast<LPOLESTR>(member);
  return dispatch_->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, id);
}

// IDispatch takes its arguments last to first, so index list {1, 2} is passed as {2, 1}.
HRESULT ControlPart::Get(const wchar_t* member, std::vector<VARIANT> indices, VARIANT* result) {
  DISPID id;
  HRESULT hr = IdOf(member, &id);
  if (FAILED(hr)) return hr;
  std::vector<VARIANT> reversed(indices.rbegin(), indices.rend());
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  return dispatch_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &params, result, nullptr, nullptr);
}

// For a single index i, args becomes {value, i}, with the value named DISPID_PROPERTYPUT.
HRESULT ControlPart::Put(const wchar_t* member, std::vector<VARIANT> indices, const VARIANT& value) {
  DISPID id;
  HRESULT hr = IdOf(member, &id);
  if (FAILED(hr)) return hr;
  // The value goes first: arguments are passed last to first.
  std::vector<VARIANT> args{value};
  args.insert(args.end(), indices.rbegin(), indices.rend());
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{args.data(), &named, static_cast<UINT>(args.size()), 1};
  return dispatch_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr);
}

HRESULT ControlPart::Call(const wchar_t* member, std::vector<VARIANT> args, VARIANT* result) {
  DISPID id;
  HRESULT hr = IdOf(member, &id);
  if (FAILED(hr)) return hr;
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  return dispatch_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, result, nullptr, nullptr);
}

VARIANT LongArg(long value) {
  VARIANT v;
  V_VT(&v) = VT_I4;
  V_I4(&v) = value;
  return v;
}

namespace {

// The property converted to `type`; an empty value when it cannot be read so.
VARIANT Converted(ControlPart& part, const wchar_t* member, std::vector<VARIANT> indices, VARTYPE type) {
  VARIANT v;
  VariantInit(&v);
  if (FAILED(part.Get(member, std::move(indices), &v)) || FAILED(VariantChangeType(&v, &v, 0, type))) {
    VariantClear(&v);
  }
  return v;
}

}  // namespace

// An unreadable property gives 0, the same as a stored 0.
long ControlPart::GetLong(const wchar_t* member, std::vector<VARIANT> indices) {
  VARIANT v = Converted(*this, member, std::move(indices), VT_I4);
  return V_VT(&v) == VT_I4 ? V_I4(&v) : 0;
}

// Copies by SysStringLen, so embedded nulls survive, then frees the BSTR.
std::wstring ControlPart::GetText(const wchar_t* member, std::vector<VARIANT> indices) {
  VARIANT v = Converted(*this, member, std::move(indices), VT_BSTR);
  if (V_VT(&v) != VT_BSTR) return {};
  std::wstring text(V_BSTR(&v), SysStringLen(V_BSTR(&v)));
  VariantClear(&v);
  return text;
}

// Any nonzero VARIANT_BOOL counts as true. An unreadable property counts as false.
bool ControlPart::GetBool(const wchar_t* member, std::vector<VARIANT> indices) {
  VARIANT v = Converted(*this, member, std::move(indices), VT_BOOL);
  return V_VT(&v) == VT_BOOL && V_BOOL(&v) != VARIANT_FALSE;
}

HRESULT ControlPart::PutLong(const wchar_t* member, long value, std::vector<VARIANT> indices) {
  return Put(member, std::move(indices), LongArg(value));
}

// Put does not take the BSTR, so it is freed here whether or not Put succeeded.
HRESULT ControlPart::PutText(const wchar_t* member, const std::wstring& text) {
  VARIANT v;
  V_VT(&v) = VT_BSTR;
  V_BSTR(&v) = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  const HRESULT hr = Put(member, v);
  VariantClear(&v);
  return hr;
}

HRESULT ControlPart::PutBool(const wchar_t* member, bool value, std::vector<VARIANT> indices) {
  VARIANT v;
  V_VT(&v) = VT_BOOL;
  V_BOOL(&v) = value ? VARIANT_TRUE : VARIANT_FALSE;
  return Put(member, std::move(indices), v);
}

// Only a UI-active control sees keys, and only S_OK counts as handled.
bool ControlPart::TranslateKey(MSG& msg) {
  if (!uiActive_) return false;
  auto active = object_.As<IOleInPlaceActiveObject>(IID_IOleInPlaceActiveObject);
  return active && active->TranslateAccelerator(&msg) == S_OK;
}

// A hidden, disabled or windowless control never takes the default key.
bool ControlPart::TakeDefaultKey(MSG& msg) {
  auto control = object_.As<IOleControl>(IID_IOleControl);
  return control && window_ && IsWindowVisible(window_) && IsWindowEnabled(window_) && control->OnMnemonic(&msg) == S_OK;
}

bool ControlPart::TryMnemonic(MSG& msg) {
  auto control = object_.As<IOleControl>(IID_IOleControl);
  if (!control || !window_ || !IsWindowVisible(window_) || !IsWindowEnabled(window_)) return false;
  CONTROLINFO info{};
  info.cb = sizeof info;
  if (FAILED(control->GetControlInfo(&info)) || !info.hAccel || info.cAccel == 0) return false;
  std::vector<ACCEL> keys(info.cAccel);
  // Trimmed to the number of entries actually copied.
  keys.resize(CopyAcceleratorTableW(info.hAccel, keys.data(), info.cAccel));
  bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
  for (const ACCEL& key : keys) {
    bool wantsShift = key.fVirt & FSHIFT, wantsCtrl = key.fVirt & FCONTROL;  // Alt is down: WM_SYSKEYDOWN
    bool virtualKey = key.fVirt & FVIRTKEY;
    // Character entries become virtual keys through VkKeyScanW's low byte. The character 'a', for
    // example, becomes VK 0x41.
    WPARAM code = virtualKey ? key.key : static_cast<WPARAM>(LOBYTE(VkKeyScanW(key.key)));
    if (code == msg.wParam && wantsShift == shift && wantsCtrl == ctrl) {
      // The key counts as handled once it matches, whatever OnMnemonic returns.
      control->OnMnemonic(&msg);
      return true;
    }
  }
  return false;
}

}  // namespace albrix

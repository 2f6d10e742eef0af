/*
 * Implements the container side of one hosted control. The control calls these methods to learn
 * its window, rectangle, extender, coordinate scale and ambient properties, and to report
 * activation, focus and size changes; each report is passed on to the ControlPart. Every method
 * that needs the part checks part_ first, so after Detach it answers with a default or an error
 * instead of touching the part. The object counts its own references and deletes itself when the
 * last one is released.
 */
#include "ControlSite.h"

#include <string>

#include "ComGuard.h"
#include "ControlPart.h"
#include "Form.h"
#include "PartContainer.h"
#include "PartHost.h"

namespace albrix {

namespace {

// Maps an ambient property name to the standard DISPID that Invoke answers for it; GetIDsOfNames
// matches names against this table without regard to case.
struct AmbientName {
  const wchar_t* name;
  DISPID id;
};
const AmbientName kAmbients[] = {
    {L"BackColor", DISPID_AMBIENT_BACKCOLOR}, {L"DisplayName", DISPID_AMBIENT_DISPLAYNAME},
    {L"Font", DISPID_AMBIENT_FONT},           {L"ForeColor", DISPID_AMBIENT_FORECOLOR},
    {L"LocaleID", DISPID_AMBIENT_LOCALEID},   {L"UserMode", DISPID_AMBIENT_USERMODE},
};

// An automation boolean's true is VARIANT_TRUE (-1), not 1.
void SetBool(VARIANT* v, bool value) {
  V_VT(v) = VT_BOOL;
  V_BOOL(v) = value ? VARIANT_TRUE : VARIANT_FALSE;
}

}  // namespace

STDMETHODIMP ControlSite::QueryInterface(REFIID iid, void** object) {
  // IUnknown is answered with the IOleClientSite base, so every query for it yields the same
  // pointer; IOleWindow is answered through IOleInPlaceSite, which derives from it.
  if (iid == IID_IUnknown || iid == IID_IOleClientSite)
    *object = static_cast<IOleClientSite*>(this);
  else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite)
    *object = static_cast<IOleInPlaceSite*>(this);
  else if (iid == IID_IOleControlSite)
    *object = static_cast<IOleControlSite*>(this);
  else if (iid == IID_IDispatch)
    *object = static_cast<IDispatch*>(this);
  else if (iid == IID_IPropertyNotifySink)
    *object = static_cast<IPropertyNotifySink*>(this);
  else {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // Each interface handed out carries its own reference for the caller to release.
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) ControlSite::Release() {
  // The count starts at 1 for the creator; at zero the object deletes itself, so nothing may use
  // it after its last Release.
  ULONG n = --refs_;
  if (n == 0) delete this;
  return n;
}

STDMETHODIMP ControlSite::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
  return Guarded([&]() -> HRESULT {
    *moniker = nullptr;
    return E_NOTIMPL;
  });
}

STDMETHODIMP ControlSite::GetContainer(IOleContainer** container) {
  return Guarded([&]() -> HRESULT {
    if (!container) return E_POINTER;
    // Only a part whose owner is a Form gets a container, made anew for that form on each call;
    // any other owner, or a detached site, yields null and E_NOINTERFACE.
    auto* form = part_ ? dynamic_cast<Form*>(&part_->Owner()) : nullptr;
    *container = form ? new PartContainer(*form) : nullptr;
    return *container ? S_OK : E_NOINTERFACE;
  });
}

STDMETHODIMP ControlSite::GetWindow(HWND* window) {
  return Guarded([&]() -> HRESULT {
    if (!window) return E_POINTER;
    *window = part_ ? part_->ParentWindow() : nullptr;
    // The control is given the part's parent window; a detached site, or a part without a parent
    // window, reports E_FAIL.
    return *window ? S_OK : E_FAIL;
  });
}

STDMETHODIMP ControlSite::OnUIActivate() {
  return Guarded([&]() -> HRESULT {
    // The part records itself as its form's UI-active control; after Detach the call is accepted
    // and ignored.
    if (part_) part_->UIActivated(true);
    return S_OK;
  });
}

STDMETHODIMP ControlSite::OnUIDeactivate(BOOL) {
  return Guarded([&]() -> HRESULT {
    if (part_) part_->UIActivated(false);
    return S_OK;
  });
}

STDMETHODIMP ControlSite::OnFocus(BOOL focused) {
  return Guarded([&]() -> HRESULT {
    // Any nonzero BOOL counts as focused.
    if (part_) part_->FocusChanged(focused != FALSE);
    return S_OK;
  });
}

STDMETHODIMP ControlSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                           LPRECT clip, LPOLEINPLACEFRAMEINFO info) {
  return Guarded([&]() -> HRESULT {
    // No frame or document window object is offered, so both outputs are set to null before
    // anything can fail.
    if (frame) *frame = nullptr;
    if (document) *document = nullptr;
    if (!part_) return E_UNEXPECTED;
    // Position and clip are the same rectangle: Left 10, Top 20, Width 100, Height 30 gives {10,
    // 20, 110, 50}.
    RECT r{part_->Left(), part_->Top(), part_->Left() + part_->Width(), part_->Top() + part_->Height()};
    if (position) *position = r;
    if (clip) *clip = r;
    if (info) {
      info->fMDIApp = FALSE;
      // The frame is the owner's window, and no accelerator table is handed to the control.
      info->hwndFrame = part_->Owner().Window();
      info->haccel = nullptr;
      info->cAccelEntries = 0;
    }
    return S_OK;
  });
}

STDMETHODIMP ControlSite::OnPosRectChange(LPCRECT position) {
  return Guarded([&]() -> HRESULT {
    if (!part_ || !position) return E_UNEXPECTED;
    // The requested rectangle becomes a move of the part: {10, 20, 110, 50} moves it to 10, 20
    // with width 100 and height 30.
    part_->Move(position->left, position->top, position->right - position->left, position->bottom - position->top);
    return S_OK;
  });
}

STDMETHODIMP ControlSite::GetExtendedControl(IDispatch** extender) {
  return Guarded([&]() -> HRESULT {
    if (!extender) return E_POINTER;
    *extender = part_ ? part_->Extender() : nullptr;
    return *extender ? S_OK : E_NOTIMPL;
  });
}

STDMETHODIMP ControlSite::TransformCoords(POINTL* himetric, POINTF* container, DWORD flags) {
  return Guarded([&]() -> HRESULT {
    if (!himetric || !container) return E_POINTER;
    // HIMETRIC units are hundredths of a millimetre, 2540 to the inch; the screen's logical DPI
    // converts them to container pixels and back.
    HDC screen = GetDC(nullptr);
    double dpiX = GetDeviceCaps(screen, LOGPIXELSX), dpiY = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // At 96 DPI, 2540 HIMETRIC becomes 96.0 pixels; the other way, 10 pixels becomes 10 * 2540 /
    // 96 = 264.58, which plus 0.5 truncates to 265.
    if (flags & XFORMCOORDS_HIMETRICTOCONTAINER) {
      container->x = static_cast<float>(himetric->x * dpiX / 2540.0);
      container->y = static_cast<float>(himetric->y * dpiY / 2540.0);
    } else {
      himetric->x = static_cast<LONG>(container->x * 2540.0 / dpiX + 0.5);
      himetric->y = static_cast<LONG>(container->y * 2540.0 / dpiY + 0.5);
    }
    return S_OK;
  });
}

STDMETHODIMP ControlSite::GetTypeInfoCount(UINT* count) {
  return Guarded([&]() -> HRESULT {
    *count = 0;
    return S_OK;
  });
}

STDMETHODIMP ControlSite::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  return Guarded([&]() -> HRESULT {
    *info = nullptr;
    return E_NOTIMPL;
  });
}

STDMETHODIMP ControlSite::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  return Guarded([&]() -> HRESULT {
    // Every slot starts as DISPID_UNKNOWN. Only the first name, the member, is looked up; any
    // further name makes the call report DISP_E_UNKNOWNNAME.
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    if (count == 0) return S_OK;
    for (const AmbientName& a : kAmbients)
      if (_wcsicmp(names[0], a.name) == 0) ids[0] = a.id;
    return ids[0] == DISPID_UNKNOWN || count > 1 ? DISP_E_UNKNOWNNAME : S_OK;
  });
}

STDMETHODIMP ControlSite::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                                 UINT*) {
  return Guarded([&]() -> HRESULT {
    // Ambients can only be read: anything other than a property get, and any get after Detach or
    // without a result slot, reports the member as missing.
    if (!(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
    if (!part_ || !result) return DISP_E_MEMBERNOTFOUND;
    VariantInit(result);
    switch (id) {
      // UserMode is always true: controls here are in run mode.
      case DISPID_AMBIENT_USERMODE:
        SetBool(result, true);
        return S_OK;
      // The UI is reported live, with no grab handles, no hatching and no reflected messages.
      case DISPID_AMBIENT_UIDEAD:
      case DISPID_AMBIENT_SHOWGRABHANDLES:
      case DISPID_AMBIENT_SHOWHATCHING:
      case DISPID_AMBIENT_MESSAGEREFLECT:
        SetBool(result, false);
        return S_OK;
      // Only the form's default button is told to draw itself as the default.
      case DISPID_AMBIENT_DISPLAYASDEFAULT:
        SetBool(result, part_->IsDefault());
        return S_OK;
      case DISPID_AMBIENT_SUPPORTSMNEMONICS:
        SetBool(result, true);
        return S_OK;
      case DISPID_AMBIENT_LOCALEID:
        V_VT(result) = VT_I4;
        V_I4(result) = static_cast<LONG>(GetUserDefaultLCID());
        return S_OK;
      case DISPID_AMBIENT_BACKCOLOR:
        V_VT(result) = VT_I4;
        V_I4(result) = static_cast<LONG>(part_->Owner().BackColor());
        return S_OK;
      case DISPID_AMBIENT_FORECOLOR:
        V_VT(result) = VT_I4;
        V_I4(result) = static_cast<LONG>(GetSysColor(COLOR_BTNTEXT));
        return S_OK;
      // The part's name, with its index in parentheses for an indexed part: List with index 2
      // gives List(2); a negative index leaves the plain name.
      case DISPID_AMBIENT_DISPLAYNAME: {
        std::wstring name = part_->Name();
        if (part_->Index() >= 0) name += L"(" + std::to_wstring(part_->Index()) + L")";
        V_VT(result) = VT_BSTR;
        V_BSTR(result) = SysAllocString(name.c_str());
        return S_OK;
      }
      case DISPID_AMBIENT_FONT: {
        // The form's font as a font object; a font that cannot be made reports the member as
        // missing.
        IFontDisp* font = part_->Owner().Font().CreateFontDisp();
        if (!font) return DISP_E_MEMBERNOTFOUND;
        V_VT(result) = VT_DISPATCH;
        V_DISPATCH(result) = font;
        return S_OK;
      }
      default:
        return DISP_E_MEMBERNOTFOUND;
    }
  });
}

}  // namespace albrix

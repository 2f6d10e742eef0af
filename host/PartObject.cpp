/*
 * Exposes one intrinsic part to a control through IOleWindow and a late-bound IDispatch with three
 * members. The object keeps the window the part had when the object was made. GetWindow and Invoke
 * first check through PartWindow that the part still has that window. Once the window has gone,
 * both fail with E_FAIL and do not touch the part.
 */
#include "PartObject.h"

#include <cwchar>

#include "ComGuard.h"
#include "Part.h"

namespace albrix {

namespace {

// The DISPIDs that NamedDispatch reports for the names in kMembers; Invoke accepts only these
// three.
enum Member : DISPID { kName = 1, kEnabled = 2, kVisible = 3 };

constexpr NamedMember kMembers[] = {{L"Name", kName}, {L"Enabled", kEnabled}, {L"Visible", kVisible}};

}  // namespace

PartObject::PartObject(Part& part) : NamedDispatch(kMembers), window_(part.Window()), part_(&part) {}

STDMETHODIMP PartObject::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  // IUnknown is answered with the IDispatch pointer, so every query for IUnknown yields the same
  // pointer.
  if (iid == IID_IUnknown || iid == IID_IDispatch)
    *object = static_cast<IDispatch*>(this);
  else if (iid == IID_IOleWindow)
    *object = static_cast<IOleWindow*>(this);
  else
    *object = nullptr;
  if (!*object) return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) PartObject::Release() {
  ULONG n = --refs_;
  if (n == 0) delete this;
  return n;
}

// The part is still there while the window it had is: the form destroys a part's window
// before the part.
HWND PartObject::PartWindow() const { return window_ && IsWindow(window_) && part_->Window() == window_ ? window_ : nullptr; }

STDMETHODIMP PartObject::GetWindow(HWND* window) {
  if (!window) return E_POINTER;
  *window = PartWindow();
  return *window ? S_OK : E_FAIL;
}

STDMETHODIMP PartObject::Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                EXCEPINFO*, UINT* argError) {
  return Guarded([&]() -> HRESULT {
    if (!IsEqualIID(iid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    if (id != kName && id != kEnabled && id != kVisible) return DISP_E_MEMBERNOTFOUND;
    if (!PartWindow()) return E_FAIL;
    // A call that carries both the get flag and the put flag is served as a get.
    if (flags & DISPATCH_PROPERTYGET) {
      if (!result) return E_POINTER;
      VariantInit(result);
      if (id == kName) {
        V_VT(result) = VT_BSTR;
        // SysAllocStringLen copies the name with its length, so a null result means the allocation
        // failed.
        V_BSTR(result) = SysAllocStringLen(part_->Name().data(), UINT(part_->Name().size()));
        return V_BSTR(result) ? S_OK : E_OUTOFMEMORY;
      }
      V_VT(result) = VT_BOOL;
      V_BOOL(result) = (id == kEnabled ? part_->Enabled() : part_->Visible()) ? VARIANT_TRUE : VARIANT_FALSE;
      return S_OK;
    }
    // Name is read-only, so a put on it is refused as if the member were unknown.
    if (!(flags & DISPATCH_PROPERTYPUT) || id == kName) return DISP_E_MEMBERNOTFOUND;
    if (!params || params->cArgs != 1) return DISP_E_BADPARAMCOUNT;
    VARIANT value;
    VariantInit(&value);
    // Any value that converts to VARIANT_BOOL is accepted: the integer 0 gives False and 5 gives
    // True. A VT_BOOL holds nothing to free, so value needs no VariantClear.
    if (FAILED(VariantChangeType(&value, &params->rgvarg[0], 0, VT_BOOL))) {
      // The rejected argument is the only one, at index 0.
      if (argError) *argError = 0;
      return DISP_E_TYPEMISMATCH;
    }
    const bool on = V_BOOL(&value) != VARIANT_FALSE;
    if (id == kEnabled)
      part_->SetEnabled(on);
    else
      part_->SetVisible(on);
    return S_OK;
  });
}

}  // namespace albrix

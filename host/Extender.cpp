/*
 * Serves IDispatch for a hosted control, answering its own members from the part and forwarding
 * every other name and DISPID to the control's object. GetIDsOfNames tries the extender's names
 * first, then asks the control. Invoke sends properties to Get and Put and methods to Call, and
 * each of these reads or changes the ControlPart. After Detach, Invoke fails with E_UNEXPECTED and
 * only the extender's own names still resolve.
 */
#include "Extender.h"

#include <string>

#include "ComGuard.h"
#include "ControlPart.h"

namespace albrix {

namespace {

// The own DISPIDs are consecutive from kName: properties come before kZOrder and methods from
// kZOrder on, and kEnd marks the end of the range.
enum : DISPID {
  kName = 0x40010000, kIndex, kLeft, kTop, kWidth, kHeight, kVisible, kEnabled, kTag, kToolTipText,
  kTabStop, kContainer, kObject, kZOrder, kSetFocus, kMove, kEnd
};

// This table is indexed by id - kName, so its order must follow the enum's.
const wchar_t* const kNames[] = {L"Name",    L"Index",       L"Left",    L"Top",       L"Width",  L"Height",
                                 L"Visible", L"Enabled",     L"Tag",     L"ToolTipText", L"TabStop",
                                 L"Container", L"Object",    L"ZOrder",  L"SetFocus",  L"Move"};

bool IsOwn(DISPID id) { return id >= kName && id < kEnd; }

HRESULT ArgAs(DISPPARAMS& params, unsigned n, VARTYPE type, VARIANT* out) {
  VariantInit(out);
  if (n >= params.cArgs) return DISP_E_PARAMNOTOPTIONAL;
  // rgvarg holds the arguments last-first: for Move(10, 20), cArgs is 2 and argument 0 is
  // rgvarg[1].
  return VariantChangeType(out, &params.rgvarg[params.cArgs - 1 - n], 0, type);
}

long LongArg(DISPPARAMS& params, unsigned n, long fallback) {
  VARIANT v;
  // A missing argument, or one that does not convert to VT_I4, yields the fallback.
  if (FAILED(ArgAs(params, n, VT_I4, &v))) return fallback;
  return V_I4(&v);
}

}  // namespace

STDMETHODIMP Extender::QueryInterface(REFIID iid, void** object) {
  if (iid == IID_IUnknown || iid == IID_IDispatch) {
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) Extender::Release() {
  ULONG n = --refs_;
  if (n == 0) delete this;
  return n;
}

STDMETHODIMP Extender::GetTypeInfoCount(UINT* count) {
  return Guarded([&]() -> HRESULT {
    *count = 0;
    return S_OK;
  });
}

STDMETHODIMP Extender::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  return Guarded([&]() -> HRESULT {
    *info = nullptr;
    return E_NOTIMPL;
  });
}

STDMETHODIMP Extender::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) {
  return Guarded([&]() -> HRESULT {
    if (count >= 1) {
      for (DISPID id = kName; id < kEnd; ++id) {
        // Only the first name, the member itself, is matched, and case is ignored; if parameter
        // names follow, each gets DISPID_UNKNOWN and the call reports DISP_E_UNKNOWNNAME.
        if (_wcsicmp(names[0], kNames[id - kName]) == 0) {
          ids[0] = id;
          for (UINT i = 1; i < count; ++i) ids[i] = DISPID_UNKNOWN;
          return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
        }
      }
    }
    IDispatch* control = part_ ? part_->Object() : nullptr;
    if (!control) return DISP_E_UNKNOWNNAME;
    return control->GetIDsOfNames(iid, names, count, lcid, ids);
  });
}

STDMETHODIMP Extender::Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                              EXCEPINFO* error, UINT* argError) {
  return Guarded([&]() -> HRESULT {
    if (!part_) return E_UNEXPECTED;
    // Any DISPID outside the own range goes to the control unchanged, which is how members
    // resolved by the control's GetIDsOfNames get invoked.
    if (!IsOwn(id)) {
      IDispatch* control = part_->Object();
      if (!control) return DISP_E_MEMBERNOTFOUND;
      return control->Invoke(id, iid, lcid, flags, params, result, error, argError);
    }
    DISPPARAMS none{};
    DISPPARAMS& args = params ? *params : none;
    if (id >= kZOrder) return Call(id, args);
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
      if (args.cArgs < 1) return DISP_E_PARAMNOTOPTIONAL;
      // For a property put, rgvarg[0] is the value being assigned.
      return Put(id, args.rgvarg[0]);
    }
    VARIANT ignored;
    return Get(id, result ? result : &ignored);
  });
}

HRESULT Extender::Get(DISPID id, VARIANT* result) {
  VariantInit(result);
  ControlPart& p = *part_;
  auto setLong = [result](long v) { V_VT(result) = VT_I4, V_I4(result) = v; };
  auto setBool = [result](bool v) { V_VT(result) = VT_BOOL, V_BOOL(result) = v ? VARIANT_TRUE : VARIANT_FALSE; };
  auto setText = [result](const std::wstring& v) { V_VT(result) = VT_BSTR, V_BSTR(result) = SysAllocString(v.c_str()); };
  switch (id) {
    case kName: setText(p.Name()); return S_OK;
    case kIndex: setLong(p.Index()); return S_OK;
    case kLeft: setLong(p.Left()); return S_OK;
    case kTop: setLong(p.Top()); return S_OK;
    case kWidth: setLong(p.Width()); return S_OK;
    case kHeight: setLong(p.Height()); return S_OK;
    case kVisible: setBool(p.Visible()); return S_OK;
    case kEnabled: setBool(p.Enabled()); return S_OK;
    case kTag: setText(p.Tag()); return S_OK;
    case kToolTipText: setText(p.ToolTipText()); return S_OK;
    case kTabStop: setBool(p.TabStop()); return S_OK;
    case kContainer: {
      auto* container = dynamic_cast<ControlPart*>(p.Container());
      V_VT(result) = VT_DISPATCH;
      V_DISPATCH(result) = container ? container->Extender() : nullptr;
      return S_OK;
    }
    case kObject:
      V_VT(result) = VT_DISPATCH;
      V_DISPATCH(result) = p.Object();
      if (V_DISPATCH(result)) V_DISPATCH(result)->AddRef();
      return S_OK;
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

HRESULT Extender::Put(DISPID id, const VARIANT& value) {
  ControlPart& p = *part_;
  VARIANT v;
  VariantInit(&v);
  // The target type follows the property: text for Tag and ToolTipText, a boolean for Visible and
  // Enabled, and a long for the rest.
  VARTYPE type = (id == kTag || id == kToolTipText) ? VT_BSTR : (id == kVisible || id == kEnabled) ? VT_BOOL : VT_I4;
  HRESULT hr = VariantChangeType(&v, const_cast<VARIANT*>(&value), 0, type);
  if (FAILED(hr)) return DISP_E_TYPEMISMATCH;
  switch (id) {
    case kLeft: p.SetLeft(V_I4(&v)); break;
    case kTop: p.SetTop(V_I4(&v)); break;
    case kWidth: p.SetWidth(V_I4(&v)); break;
    case kHeight: p.SetHeight(V_I4(&v)); break;
    case kVisible: p.SetVisible(V_BOOL(&v) != VARIANT_FALSE); break;
    case kEnabled: p.SetEnabled(V_BOOL(&v) != VARIANT_FALSE); break;
    case kTag: p.SetTag(std::wstring(V_BSTR(&v), SysStringLen(V_BSTR(&v)))); break;
    case kToolTipText: p.SetToolTipText(std::wstring(V_BSTR(&v), SysStringLen(V_BSTR(&v)))); break;
    // Name, Index, TabStop, Container and Object have no setter here. A put on them gives
    // DISP_E_MEMBERNOTFOUND, or DISP_E_TYPEMISMATCH first when the value does not convert to a
    // long.
    default: hr = DISP_E_MEMBERNOTFOUND; break;
  }
  // Frees the BSTR made for Tag or ToolTipText.
  VariantClear(&v);
  return hr;
}

HRESULT Extender::Call(DISPID id, DISPPARAMS& params) {
  ControlPart& p = *part_;
  switch (id) {
    case kZOrder: p.ZOrder(LongArg(params, 0, 0)); return S_OK;
    case kSetFocus: p.SetFocus(); return S_OK;
    case kMove:
      // Arguments left out keep their current values: Move 100 sets Left to 100 and passes Top,
      // Width and Height unchanged.
      p.Move(LongArg(params, 0, p.Left()), LongArg(params, 1, p.Top()), LongArg(params, 2, p.Width()),
             LongArg(params, 3, p.Height()));
      return S_OK;
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

}  // namespace albrix

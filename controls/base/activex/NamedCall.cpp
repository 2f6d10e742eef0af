/*
 * Wraps a borrowed IDispatch pointer and calls its members by name: each call looks up the
 * identifier with GetIDsOfNames and then invokes it, turning an exception raised by the member
 * into that member's own error code. The static helpers build VARIANT arguments, and of them only
 * Text allocates.
 */
#include "NamedCall.h"

#include <oleauto.h>

namespace albrix {

VARIANT NamedCall::Long(long value) {
  VARIANT v;
  V_VT(&v) = VT_I4;
  V_I4(&v) = value;
  return v;
}

VARIANT NamedCall::Bool(bool value) {
  VARIANT v;
  V_VT(&v) = VT_BOOL;
  V_BOOL(&v) = value ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}

VARIANT NamedCall::Text(const std::wstring& text) {
  VARIANT v;
  V_VT(&v) = VT_BSTR;
  // Length-counted, so embedded null characters in text are kept.
  V_BSTR(&v) = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return v;
}

HRESULT NamedCall::Get(const wchar_t* name, std::vector<VARIANT> args, VARIANT* result) const {
  return Invoke(name, DISPATCH_PROPERTYGET, std::move(args), result);
}

HRESULT NamedCall::Put(const wchar_t* name, std::vector<VARIANT> args) const {
  return Invoke(name, DISPATCH_PROPERTYPUT, std::move(args), nullptr);
}

HRESULT NamedCall::Call(const wchar_t* name, std::vector<VARIANT> args) const {
  return Invoke(name, DISPATCH_METHOD, std::move(args), nullptr);
}

ComRef<IDispatch> NamedCall::Object(const wchar_t* name) const {
  VARIANT value;
  VariantInit(&value);
  ComRef<IDispatch> object;
  // A property holding anything but an object yields an empty reference; VariantClear then
  // releases the value that was read.
  if (SUCCEEDED(Get(name, {}, &value)) && V_VT(&value) == VT_DISPATCH) object = ComRef<IDispatch>(V_DISPATCH(&value));
  VariantClear(&value);
  return object;
}

HRESULT NamedCall::Invoke(const wchar_t* name, WORD flags, std::vector<VARIANT> args, VARIANT* result) const {
  if (!object_) return E_POINTER;
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR names = const_cast<LPOLESTR>(name);
  HRESULT hr = object_->GetIDsOfNames(IID_NULL, &names, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(hr)) return hr;
  // DISPPARAMS hold the arguments last first; a put names its value.
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPID named = DISPID_PROPERTYPUT;
  const bool put = flags == DISPATCH_PROPERTYPUT;
  // For example Put(L"Item", {index, value}) gives rgvarg {value, index} and names rgvarg[0] as
  // DISPID_PROPERTYPUT, so the value is the named argument.
  DISPPARAMS params{reversed.data(), put ? &named : nullptr, static_cast<UINT>(reversed.size()), put ? 1u : 0u};
  EXCEPINFO exception{};
  UINT argError = 0;
  hr = object_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, &exception, &argError);
  if (hr == DISP_E_EXCEPTION) {
    // The object may defer filling the details; they are filled before scode is read.
    if (exception.pfnDeferredFillIn) exception.pfnDeferredFillIn(&exception);
    hr = FAILED(exception.scode) ? exception.scode : E_FAIL;  // the member's own error
  }
  // The exception strings belong to the caller; they stay null when nothing was raised, and
  // SysFreeString accepts null.
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
  return hr;
}

}  // namespace albrix

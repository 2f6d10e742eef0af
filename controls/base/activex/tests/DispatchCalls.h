/*
 * Wraps IDispatch::Invoke for tests. Variant owns one VARIANT and clears it when it goes out of
 * scope. Invoke builds the DISPPARAMS, marking the argument of a put as the named
 * DISPID_PROPERTYPUT. If the call reports an exception, Invoke copies its scode, source and
 * description into a CallResult and then frees the EXCEPINFO strings. Put and Get are the
 * one-argument and result-only forms of Invoke.
 */
#pragma once
// Late-bound calls by member identifier, as any automation client makes them.
#include <oaidl.h>

#include <string>

namespace albrix::test {

// A VARIANT that clears itself.
struct Variant : VARIANT {
  Variant() { VariantInit(this); }
  explicit Variant(long value) : Variant() { vt = VT_I4, lVal = value; }
  explicit Variant(const wchar_t* text) : Variant() { vt = VT_BSTR, bstrVal = SysAllocString(text); }
  explicit Variant(bool value) : Variant() { vt = VT_BOOL, boolVal = value ? VARIANT_TRUE : VARIANT_FALSE; }
  // Copying is deleted because a shallow copy would share the BSTR or interface pointer, and both
  // destructors would then clear it.
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
  ~Variant() { VariantClear(this); }
  // Gives an empty string for any non-BSTR type or a null BSTR. The length comes from
  // SysStringLen, so embedded nulls are kept.
  std::wstring Text() const { return vt == VT_BSTR && bstrVal ? std::wstring(bstrVal, SysStringLen(bstrVal)) : L""; }
};

// What an Invoke returned, with the exception it reported.
struct CallResult {
  HRESULT hr = S_OK;
  SCODE scode = S_OK;
  std::wstring source;
  std::wstring description;
};

inline CallResult Invoke(IDispatch* object, DISPID id, WORD flags, VARIANT* args, UINT count, VARIANT* result) {
  DISPID named = DISPID_PROPERTYPUT;
  // Exact equality is used, so a combined flag such as DISPATCH_METHOD | DISPATCH_PROPERTYPUT is
  // sent with no named argument.
  const bool put = flags == DISPATCH_PROPERTYPUT || flags == DISPATCH_PROPERTYPUTREF;
  DISPPARAMS params{args, put ? &named : nullptr, count, put ? 1u : 0u};
  EXCEPINFO exception{};
  UINT argError = 0;
  CallResult call;
  call.hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, &exception, &argError);
  if (call.hr == DISP_E_EXCEPTION) {
    // The EXCEPINFO fields may be left for a deferred fill-in callback, which must run before they
    // are read.
    if (exception.pfnDeferredFillIn) exception.pfnDeferredFillIn(&exception);
    call.scode = exception.scode;
    if (exception.bstrSource) call.source = exception.bstrSource;
    if (exception.bstrDescription) call.description = exception.bstrDescription;
  }
  // SysFreeString ignores null, so all three strings are freed whatever Invoke returned.
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
  return call;
}

inline CallResult Put(IDispatch* object, DISPID id, VARIANT& value) {
  return Invoke(object, id, DISPATCH_PROPERTYPUT, &value, 1, nullptr);
}

inline CallResult Get(IDispatch* object, DISPID id, Variant& result) {
  return Invoke(object, id, DISPATCH_PROPERTYGET, nullptr, 0, &result);
}

}  // namespace albrix::test

#pragma once
// Joins a control's dual interface (generated from its library's IDL) to the UserControl
// base. IDispatch goes through the type library's ITypeInfo, so member identifiers,
// argument types and by-reference arguments come from the IDL alone.
#include "ComGuard.h"
#include "DispatchArguments.h"
#include "UserControl.h"

namespace albrix {

template <class Dual>
class DispatchControl : public UserControl, public Dual {
 public:
  using UserControl::UserControl;

  STDMETHODIMP QueryInterface(REFIID iid, void** object) override { return UserControl::QueryInterface(iid, object); }
  STDMETHODIMP_(ULONG) AddRef() override { return UserControl::AddRef(); }
  STDMETHODIMP_(ULONG) Release() override { return UserControl::Release(); }

  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = DispatchTypeInfo() ? 1 : 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
    if (!info) return E_POINTER;
    *info = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    if (!DispatchTypeInfo()) return TYPE_E_CANTLOADLIBRARY;
    *info = DispatchTypeInfo();
    (*info)->AddRef();
    return S_OK;
  }
  STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return Guarded([&]() -> HRESULT {
      if (!IsEqualIID(iid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
      if (!DispatchTypeInfo()) return TYPE_E_CANTLOADLIBRARY;
      return DispatchTypeInfo()->GetIDsOfNames(names, count, ids);
    });
  }
  STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* exception, UINT* argError) override {
    return Guarded([&]() -> HRESULT {
      if (!IsEqualIID(iid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
      if (!DispatchTypeInfo()) return TYPE_E_CANTLOADLIBRARY;
      DispatchArguments arguments(DispatchTypeInfo(), id, flags, params);
      if (FAILED(arguments.Check())) return arguments.Check();
      SetErrorInfo(0, nullptr);  // what a member raises is all the caller may see
      return DispatchTypeInfo()->Invoke(static_cast<Dual*>(this), id, flags, arguments.Params(), result, exception,
                                        argError);
    });
  }

 protected:
  IDispatch* DualInterface() override { return static_cast<Dual*>(this); }
};

}  // namespace albrix

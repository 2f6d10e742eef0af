#pragma once
// IDispatch of a dual interface through its type information: member identifiers,
// argument types and by-reference arguments come from the IDL alone. Shared by controls
// (DispatchControl) and plain automation objects. Calls are checked (DispatchArguments)
// before the platform's dispatcher sees them, and no exception leaves them.
#include <oaidl.h>

#include <memory>

#include "ComGuard.h"
#include "DispatchArguments.h"

namespace albrix {

template <class Dual>
class TypedDispatch : public Dual {
 public:
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = DualTypeInfo() ? 1 : 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
    if (!info) return E_POINTER;
    *info = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    if (!DualTypeInfo()) return TYPE_E_CANTLOADLIBRARY;
    *info = DualTypeInfo();
    (*info)->AddRef();
    return S_OK;
  }
  STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return Guarded([&]() -> HRESULT {
      if (!IsEqualIID(iid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
      if (!DualTypeInfo()) return TYPE_E_CANTLOADLIBRARY;
      if (!names || !ids) return E_POINTER;
      return DualTypeInfo()->GetIDsOfNames(names, count, ids);
    });
  }
  STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* exception, UINT* argError) override {
    return Guarded([&]() -> HRESULT {
      if (!IsEqualIID(iid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
      if (!DualTypeInfo()) return TYPE_E_CANTLOADLIBRARY;
      DispatchArguments arguments(Signatures(), id, flags, params);
      if (FAILED(arguments.Check())) return arguments.Check();
      SetErrorInfo(0, nullptr);  // what a member raises is all the caller may see
      return DualTypeInfo()->Invoke(static_cast<Dual*>(this), id, flags, arguments.Params(), result, exception,
                                    argError);
    });
  }

 protected:
  TypedDispatch() = default;
  TypedDispatch(const TypedDispatch&) = delete;
  TypedDispatch& operator=(const TypedDispatch&) = delete;
  virtual ~TypedDispatch() = default;

  // The type information of Dual, or null when its library could not be loaded.
  virtual ITypeInfo* DualTypeInfo() const = 0;

 private:
  const MemberSignatures& Signatures() {
    if (!signatures_) signatures_ = std::make_unique<MemberSignatures>(DualTypeInfo());
    return *signatures_;
  }

  std::unique_ptr<MemberSignatures> signatures_;  // read at the first call
};

}  // namespace albrix

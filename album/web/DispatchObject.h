/*
 * Implements IUnknown and IDispatch for a dual interface by passing name lookup and invocation to
 * the ITypeInfo it is given. The object starts with one reference, held by its creator, and
 * Release deletes it through the protected virtual destructor when the count reaches zero.
 * QueryInterface answers IUnknown, IDispatch and the given IID with the Dual pointer itself. For
 * any other IID it asks the derived class's Other hook.
 */
#pragma once
// IDispatch of a plain automation object (not a control) through its interface's type
// information, so names, identifiers and argument types come from the IDL alone.
#include <oaidl.h>

#include <atomic>

#include "ComRef.h"

namespace albrix {

template <class Dual>
class DispatchObject : public Dual {
 public:
  // The IID is kept by reference, so whatever `iid` refers to must outlive the object.
  DispatchObject(REFIID iid, ITypeInfo* info) : iid_(iid), info_(info) {}
  DispatchObject(const DispatchObject&) = delete;
  DispatchObject& operator=(const DispatchObject&) = delete;

  STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, iid_))
      *object = static_cast<Dual*>(this);
    else
      *object = Other(iid);
    if (!*object) return E_NOINTERFACE;
    // The reference is added here for Other's result as well, since Other takes none itself.
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    ULONG n = --refs_;
    if (n == 0) delete this;
    return n;
  }
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = info_ ? 1 : 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
    if (!info) return E_POINTER;
    *info = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    if (!info_) return TYPE_E_CANTLOADLIBRARY;
    *info = info_.get();
    (*info)->AddRef();
    return S_OK;
  }
  STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    // Names resolve only against the interface's type information, and IDispatch accepts no riid
    // but IID_NULL.
    if (!IsEqualIID(iid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    if (!info_) return TYPE_E_CANTLOADLIBRARY;
    if (!names || !ids) return E_POINTER;
    return info_->GetIDsOfNames(names, count, ids);
  }
  STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* exception, UINT* argError) override {
    if (!IsEqualIID(iid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    if (!info_) return TYPE_E_CANTLOADLIBRARY;
    if (!params) return E_INVALIDARG;
    // Clearing the thread's error object first means that any error information after a failed
    // call comes from this invocation and not from an earlier one.
    SetErrorInfo(0, nullptr);
    // The type information calls through the Dual pointer's vtable, so the derived class's
    // overrides of the interface methods handle the call.
    return info_->Invoke(static_cast<Dual*>(this), id, flags, params, result, exception, argError);
  }

 protected:
  virtual ~DispatchObject() = default;
  // Further interfaces of the object (no reference taken), or null.
  virtual void* Other(REFIID) { return nullptr; }

 private:
  const IID& iid_;
  ComRef<ITypeInfo> info_;
  // Starts at 1 because the creator holds the first reference and gives it up with Release.
  std::atomic<ULONG> refs_{1};
};

}  // namespace albrix

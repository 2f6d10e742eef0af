#pragma once
// A plain automation object (not a control): its own reference count and QueryInterface,
// IDispatch through its interface's type information (TypedDispatch).
#include <oaidl.h>

#include <atomic>

#include "ComRef.h"
#include "TypedDispatch.h"

namespace albrix {

template <class Dual>
class DispatchObject : public TypedDispatch<Dual> {
 public:
  DispatchObject(REFIID iid, ITypeInfo* info) : iid_(iid), info_(info) {}

  STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, iid_))
      *object = static_cast<Dual*>(this);
    else
      *object = Other(iid);
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    ULONG n = --refs_;
    if (n == 0) delete this;
    return n;
  }

 protected:
  ~DispatchObject() override = default;
  // Further interfaces of the object (no reference taken), or null.
  virtual void* Other(REFIID) { return nullptr; }
  ITypeInfo* DualTypeInfo() const override { return info_.get(); }

 private:
  const IID& iid_;
  ComRef<ITypeInfo> info_;
  std::atomic<ULONG> refs_{1};
};

}  // namespace albrix

#pragma once
// Joins a control's dual interface (generated from its library's IDL) to the UserControl
// base; IDispatch goes through the library's type information (TypedDispatch).
#include "TypedDispatch.h"
#include "UserControl.h"

namespace albrix {

template <class Dual>
class DispatchControl : public UserControl, public TypedDispatch<Dual> {
 public:
  using UserControl::UserControl;

  STDMETHODIMP QueryInterface(REFIID iid, void** object) override { return UserControl::QueryInterface(iid, object); }
  STDMETHODIMP_(ULONG) AddRef() override { return UserControl::AddRef(); }
  STDMETHODIMP_(ULONG) Release() override { return UserControl::Release(); }

 protected:
  IDispatch* DualInterface() override { return static_cast<Dual*>(this); }
  ITypeInfo* DualTypeInfo() const override { return DispatchTypeInfo(); }
};

}  // namespace albrix

#pragma once
// The extender of a hosted control: the properties and methods the host adds to every
// control (Name, Index, Left, Top, Width, Height, Visible, Enabled, Tag, ToolTipText,
// TabStop, Container, Object, ZOrder, SetFocus, Move). Any other member is the control's
// own and is passed to the control.
#include <oaidl.h>

#include <atomic>

namespace albrix {

class ControlPart;

class Extender final : public IDispatch {
 public:
  explicit Extender(ControlPart& part) : part_(&part) {}
  Extender(const Extender&) = delete;
  Extender& operator=(const Extender&) = delete;
  void Detach() { part_ = nullptr; }

  STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
  STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* error, UINT* argError) override;

 private:
  ~Extender() = default;
  HRESULT Get(DISPID id, VARIANT* result);
  HRESULT Put(DISPID id, const VARIANT& value);
  HRESULT Call(DISPID id, DISPPARAMS& params);
  ControlPart* part_;
  std::atomic<ULONG> refs_{1};
};

}  // namespace albrix

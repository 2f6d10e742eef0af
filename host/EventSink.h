#pragma once
// Receives a hosted control's events on its default source interface and hands each one,
// by name and with its by-reference arguments, to the form that hosts the control.
#include <oaidl.h>

#include <atomic>

#include "ComRef.h"

namespace albrix {

class ControlPart;

class EventSink final : public IDispatch {
 public:
  // `events` describes the source interface (member names by DISPID).
  EventSink(ControlPart& part, REFIID iid, ITypeInfo* events) : part_(&part), iid_(iid), events_(events) {}
  EventSink(const EventSink&) = delete;
  EventSink& operator=(const EventSink&) = delete;
  void Detach() { part_ = nullptr; }

  STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                      UINT*) override;

 private:
  ~EventSink() = default;
  ControlPart* part_;
  IID iid_;
  ComRef<ITypeInfo> events_;
  std::atomic<ULONG> refs_{1};
};

}  // namespace albrix

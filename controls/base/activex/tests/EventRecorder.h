#pragma once
// An event sink that records each event a control raises: its member identifier and its
// arguments as they arrived. A test may set a handler that changes by-reference
// arguments, as a host's event code may.
#include <oaidl.h>

#include <functional>
#include <vector>

#include "ComObject.h"

namespace albrix::test {

struct RecordedEvent {
  DISPID id;
  std::vector<VARIANT> args;  // first argument first, by-reference values read through
};

class EventRecorder final : public ComObject<IDispatch> {
 public:
  static EventRecorder* Create();  // with one reference for the caller

  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override;

  const std::vector<RecordedEvent>& Events() const { return events_; }
  std::size_t Count(DISPID id) const;
  void Clear();
  std::function<void(DISPID, DISPPARAMS&)> handler;

 private:
  // Answers IDispatch only: a control connects a dispinterface sink through it.
  EventRecorder() : ComObject(IID_IDispatch) {}
  ~EventRecorder() override { Clear(); }
  std::vector<RecordedEvent> events_;
};

}  // namespace albrix::test

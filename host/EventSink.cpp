/*
 * Turns each call from a hosted control's event source into an event on the owning form. Invoke
 * looks up the event's name from its DISPID in the source interface's type information, then
 * passes that name and the arguments to the part's owner through Raise.
 */
#include "EventSink.h"

#include <string>

#include "ComGuard.h"
#include "ControlPart.h"
#include "PartHost.h"

namespace albrix {

STDMETHODIMP EventSink::QueryInterface(REFIID iid, void** object) {
  // Answers the source interface's IID as well as IUnknown and IDispatch, because the sink serves
  // that dispinterface.
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == iid_) {
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) EventSink::Release() {
  ULONG n = --refs_;
  if (n == 0) delete this;
  return n;
}

STDMETHODIMP EventSink::GetTypeInfoCount(UINT* count) {
  return Guarded([&]() -> HRESULT {
    *count = 0;
    return S_OK;
  });
}

STDMETHODIMP EventSink::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  return Guarded([&]() -> HRESULT {
    *info = nullptr;
    return E_NOTIMPL;
  });
}

STDMETHODIMP EventSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                               UINT*) {
  return Guarded([&]() -> HRESULT {
    if (result) VariantInit(result);
    // After Detach, and whenever the event's name cannot be found, the event is dropped and the
    // call still returns S_OK.
    if (!part_ || !events_) return S_OK;
    BSTR name = nullptr;
    UINT count = 0;
    if (FAILED(events_->GetNames(id, &name, 1, &count)) || count == 0) return S_OK;
    std::wstring event(name, SysStringLen(name));
    SysFreeString(name);
    DISPPARAMS none{};
    ControlPart* part = part_;
    part->Owner().Raise(*part, event, params ? *params : none);
    return S_OK;
  });
}

}  // namespace albrix

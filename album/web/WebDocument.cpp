/*
 * The document object raises its events through each connected sink's IDispatch. It hands out the
 * single body it made and its one connection point to callers.
 */
#include "WebDocument.h"

#include <olectl.h>

#include <new>

namespace albrix {

WebDocument::WebDocument(ITypeInfo* document, ITypeInfo* body)
    : DispatchObject(IID_IWebDocument, document),
      events_(this, DIID_WebDocumentEvents),
      body_(ComRef<WebBody>::Adopt(new WebBody(body))) {}

void* WebDocument::Other(REFIID iid) {
  return IsEqualIID(iid, IID_IConnectionPointContainer) ? static_cast<IConnectionPointContainer*>(this) : nullptr;
}

bool WebDocument::Allow(EventId id) {
  // Holds a reference while the sinks run, because a sink may release the last other reference to
  // the document.
  ComRef<IWebDocument> keep(this);
  bool allowed = true;
  for (auto& sink : events_.Sinks<IDispatch>()) {
    DISPPARAMS none{};
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO exception{};
    UINT argError = 0;
    HRESULT hr =
        sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, &result, &exception, &argError);
    // Invoke may fill these strings when it reports an exception, and the caller must free them.
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    // Only a result that converts to a false boolean refuses; a failed call, an empty result or
    // one that cannot be converted allows. Every sink is still called after one refuses.
    if (SUCCEEDED(hr) && V_VT(&result) != VT_EMPTY && SUCCEEDED(VariantChangeType(&result, &result, 0, VT_BOOL)) &&
        V_BOOL(&result) == VARIANT_FALSE)
      allowed = false;
    VariantClear(&result);
  }
  return allowed;
}

STDMETHODIMP WebDocument::get_body(IDispatch** value) {
  if (!value) return E_POINTER;
  *value = body_.get();
  (*value)->AddRef();
  return S_OK;
}

STDMETHODIMP WebDocument::EnumConnectionPoints(IEnumConnectionPoints** points) {
  return EnumerateConnectionPoints({&events_}, points);
}

STDMETHODIMP WebDocument::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
  if (!point) return E_POINTER;
  *point = nullptr;
  if (!IsEqualIID(iid, events_.Iid())) return CONNECT_E_NOCONNECTION;
  *point = &events_;
  (*point)->AddRef();
  return S_OK;
}

}  // namespace albrix

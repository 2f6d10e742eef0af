/*
 * Routes the events of an HTML document to a stored handler through a dispatch sink advised on the
 * document's event connection point. Set unadvises any earlier connection and stores the new
 * document. It then advises a fresh sink that carries its own copy of the handler. point_ is set
 * only after a successful advise, so the destructor's Set(nullptr) unadvises only a real
 * connection.
 */
#include "DocumentEvents.h"

#include <utility>

#include "Albrix.h"
#include "ComObject.h"

namespace albrix {

namespace {

// Hands each event to (its copy of) the handler.
class HandlerSink final : public ComObject<IDispatch> {
 public:
  explicit HandlerSink(std::function<bool(DISPID)> handler) : ComObject(IID_IDispatch), handler_(std::move(handler)) {}
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  // Only the DISPID reaches the handler and the event's arguments are ignored; the bool it returns
  // becomes the VARIANT_BOOL result when the caller asks for one.
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override {
    bool answer = true;
    try {
      answer = handler_(id);
    } catch (...) {
      return E_FAIL;  // nothing thrown reaches the document
    }
    if (result) {
      V_VT(result) = VT_BOOL;
      V_BOOL(result) = answer ? VARIANT_TRUE : VARIANT_FALSE;
    }
    return S_OK;
  }

 private:
  std::function<bool(DISPID)> handler_;
};

}  // namespace

void DocumentEvents::Set(IDispatch* document) {
  if (point_) point_->Unadvise(cookie_);
  point_ = ComRef<IConnectionPoint>();
  cookie_ = 0;
  document_ = ComRef<IDispatch>(document);
  if (!document) return;
  ComRef<IConnectionPointContainer> container;
  // A document without a connection point container stays stored as Document() but is left
  // unconnected.
  if (FAILED(document->QueryInterface(IID_IConnectionPointContainer, container.put_void()))) return;
  ComRef<IConnectionPoint> point;
  if (FAILED(container->FindConnectionPoint(DIID_WebDocumentEvents, point.put()))) return;
  // Each Set builds a new sink with a new copy of the handler.
  auto sink = ComRef<IDispatch>::Adopt(new HandlerSink(handler_));
  if (SUCCEEDED(point->Advise(sink.get(), &cookie_))) point_ = std::move(point);
}

}  // namespace albrix

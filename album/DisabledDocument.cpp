/*
 * Connects an HTML document's events to a sink whose every answer is False. Set first unadvises
 * any earlier connection and resets the fields. It then stores the document, finds the document's
 * event connection point and advises a new sink there. The point is kept only when advising
 * succeeds, so a later Set unadvises only a live connection.
 */
#include "DisabledDocument.h"

#include "Albrix.h"
#include "ComObject.h"

namespace albrix {

namespace {

// Answers False to every event of the document: oncontextmenu and onselectstart.
class RefusingSink final : public ComObject<IDispatch> {
 public:
  RefusingSink() : ComObject(IID_IDispatch) {}
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override {
    if (result) {
      V_VT(result) = VT_BOOL;
      // The event's arguments are never read: whatever the event, a caller that asks for a result
      // gets False.
      V_BOOL(result) = VARIANT_FALSE;
    }
    return S_OK;
  }
};

}  // namespace

void DisabledDocument::Set(IDispatch* document) {
  // The old cookie identifies the old connection, so Unadvise has to come before the cookie is
  // cleared.
  if (point_) point_->Unadvise(cookie_);
  point_ = ComRef<IConnectionPoint>();
  cookie_ = 0;
  document_ = ComRef<IDispatch>(document);
  if (!document) return;
  ComRef<IConnectionPointContainer> container;
  if (FAILED(document->QueryInterface(IID_IConnectionPointContainer, container.put_void()))) return;
  ComRef<IConnectionPoint> point;
  if (FAILED(container->FindConnectionPoint(DIID_WebDocumentEvents, point.put()))) return;
  // The local reference goes at return, and from then on the connection point's reference keeps
  // the sink alive while it is advised.
  auto sink = ComRef<IDispatch>::Adopt(new RefusingSink);
  if (SUCCEEDED(point->Advise(sink.get(), &cookie_))) point_ = std::move(point);
}

}  // namespace albrix

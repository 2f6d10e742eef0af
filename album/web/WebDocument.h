#pragma once
// The view's document: one object for the view's life whose content each navigation
// replaces, so sinks connected to its events (oncontextmenu, onselectstart) keep working
// on later pages. A sink answering False refuses what the event announces (onscroll only
// tells).
#include "Albrix.h"
#include "ComRef.h"
#include "ConnectionPoint.h"
#include "DispatchObject.h"
#include "WebBody.h"

namespace albrix {

class WebDocument final : public DispatchObject<IWebDocument>, public IConnectionPointContainer {
 public:
  enum EventId : DISPID { kContextMenu = 1, kSelectStart = 2, kScroll = 3 };

  WebDocument(ITypeInfo* document, ITypeInfo* body);
  // Ties the document and its body to the view, or (null) cuts them loose from it.
  void Attach(WebPane* pane) { body_->Attach(pane); }
  // Raises the event; false when a sink refused it.
  bool Allow(EventId id);
  // onscroll: the user moved the page.
  void Scrolled() { Allow(kScroll); }

  STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
    return DispatchObject::QueryInterface(iid, object);
  }
  STDMETHODIMP_(ULONG) AddRef() override { return DispatchObject::AddRef(); }
  STDMETHODIMP_(ULONG) Release() override { return DispatchObject::Release(); }
  STDMETHODIMP get_body(IDispatch** value) override;
  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** points) override;
  STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

 private:
  ~WebDocument() override { events_.Clear(); }
  void* Other(REFIID iid) override;

  ConnectionPoint events_;
  ComRef<WebBody> body_;
};

}  // namespace albrix

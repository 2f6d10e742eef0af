#pragma once
// The body element of the view's document: one object for the view's life, always
// answering for the page shown now.
#include "Albrix.h"
#include "DispatchObject.h"
#include "WebPane.h"

namespace albrix {

class WebBody final : public DispatchObject<IWebBody> {
 public:
  explicit WebBody(ITypeInfo* info) : DispatchObject(IID_IWebBody, info) {}
  void Attach(WebPane* pane) { pane_ = pane; }

  STDMETHODIMP get_innerHTML(BSTR* value) override;
  STDMETHODIMP put_innerHTML(BSTR value) override;
  STDMETHODIMP get_clientHeight(long* value) override;
  STDMETHODIMP get_scrollHeight(long* value) override;
  STDMETHODIMP get_scrollTop(long* value) override;
  STDMETHODIMP put_scrollTop(long value) override;

 private:
  WebPane* pane_ = nullptr;  // null once the view is gone
};

}  // namespace albrix

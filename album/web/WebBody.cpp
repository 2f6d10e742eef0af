/*
 * Answers the body object's properties by forwarding them to the attached WebPane, and fails with
 * E_UNEXPECTED while none is attached. Guarded turns allocation failures in the HTML calls into
 * E_OUTOFMEMORY.
 */
#include "WebBody.h"

#include <new>
#include <stdexcept>

namespace albrix {

namespace {

HRESULT Give(long* out, long value) {
  if (!out) return E_POINTER;
  *out = value;
  return S_OK;
}

// Pages of any size come in here: running out of memory fails the call, never the caller.
template <class Work>
HRESULT Guarded(Work work) {
  try {
    return work();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (const std::length_error&) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace

STDMETHODIMP WebBody::get_innerHTML(BSTR* value) {
  if (!value) return E_POINTER;
  *value = nullptr;
  // The out value is already null here, so this failure and every later one leave the caller
  // nothing to free.
  if (!pane_) return E_UNEXPECTED;
  return Guarded([&] {
    std::wstring html = pane_->BodyHtml();
    *value = SysAllocStringLen(html.data(), static_cast<UINT>(html.size()));
    return *value ? S_OK : E_OUTOFMEMORY;
  });
}

STDMETHODIMP WebBody::put_innerHTML(BSTR value) {
  if (!pane_) return E_UNEXPECTED;
  return Guarded([&] {
    // A null BSTR is taken as the empty string, since SysStringLen gives 0 for it.
    pane_->SetBodyHtml(std::wstring(value ? value : L"", SysStringLen(value)));
    return S_OK;
  });
}

STDMETHODIMP WebBody::get_clientHeight(long* value) {
  return pane_ ? Give(value, pane_->ClientHeight()) : E_UNEXPECTED;
}
STDMETHODIMP WebBody::get_scrollHeight(long* value) {
  return pane_ ? Give(value, pane_->ScrollHeight()) : E_UNEXPECTED;
}
STDMETHODIMP WebBody::get_scrollTop(long* value) { return pane_ ? Give(value, pane_->ScrollTop()) : E_UNEXPECTED; }

STDMETHODIMP WebBody::put_scrollTop(long value) {
  if (!pane_) return E_UNEXPECTED;
  pane_->SetScrollTop(value);
  return S_OK;
}

}  // namespace albrix

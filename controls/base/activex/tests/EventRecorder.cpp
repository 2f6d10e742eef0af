/*
 * Records each event a control fires into events_. The test's handler runs first, so it can change
 * by-reference arguments, and the recorded values are what the handler left.
 */
#include "EventRecorder.h"

#include <new>

namespace albrix::test {

// Gives null instead of throwing when allocation fails.
EventRecorder* EventRecorder::Create() { return new (std::nothrow) EventRecorder(); }

STDMETHODIMP EventRecorder::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

STDMETHODIMP EventRecorder::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) {
  if (handler && params) handler(id, *params);
  RecordedEvent event{id, {}};
  // rgvarg holds the arguments last-first, so counting i down from cArgs stores them first-first.
  // VariantCopyInd reads through by-reference values.
  for (UINT i = params ? params->cArgs : 0; i-- > 0;) {
    VARIANT value;
    VariantInit(&value);
    VariantCopyInd(&value, &params->rgvarg[i]);
    event.args.push_back(value);
  }
  events_.push_back(std::move(event));
  return S_OK;
}

std::size_t EventRecorder::Count(DISPID id) const {
  std::size_t n = 0;
  for (auto& event : events_) n += event.id == id;
  return n;
}

void EventRecorder::Clear() {
  for (auto& event : events_)
    for (auto& value : event.args) VariantClear(&value);
  events_.clear();
}

}  // namespace albrix::test

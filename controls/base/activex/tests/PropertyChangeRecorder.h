#pragma once
// A property notification sink that records the member identifiers a control reports
// changed.
#include <ocidl.h>

#include <new>
#include <vector>

#include "ComObject.h"

namespace albrix::test {

class PropertyChangeRecorder final : public ComObject<IPropertyNotifySink> {
 public:
  static PropertyChangeRecorder* Create() { return new (std::nothrow) PropertyChangeRecorder(); }

  STDMETHODIMP OnChanged(DISPID id) override {
    changed.push_back(id);
    return S_OK;
  }
  STDMETHODIMP OnRequestEdit(DISPID) override { return S_OK; }

  std::vector<DISPID> changed;

 private:
  PropertyChangeRecorder() : ComObject(IID_IPropertyNotifySink) {}
};

}  // namespace albrix::test

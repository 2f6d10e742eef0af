#pragma once
// A property bag that remembers the order in which its keys were written and read.
#include <ocidl.h>

#include <string>
#include <vector>

#include "ComObject.h"
#include "ComRef.h"
#include "PropertyBag.h"

namespace albrix::test {

class RecordingBag final : public ComObject<IPropertyBag> {
 public:
  RecordingBag() : ComObject(IID_IPropertyBag), bag_(ComRef<PropertyBag>::Adopt(PropertyBag::Create())) {}
  STDMETHODIMP Read(LPCOLESTR name, VARIANT* value, IErrorLog* log) override {
    read.emplace_back(name);
    return bag_->Read(name, value, log);
  }
  STDMETHODIMP Write(LPCOLESTR name, VARIANT* value) override {
    written.emplace_back(name);
    return bag_->Write(name, value);
  }
  const VARIANT* Find(const wchar_t* name) const { return bag_->Find(name); }
  std::vector<std::wstring> read, written;

 private:
  ComRef<PropertyBag> bag_;
};

}  // namespace albrix::test

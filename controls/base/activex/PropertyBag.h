#pragma once
// An in-memory property bag: named VARIANT values, in the order first written. Containers
// hand it to IPersistPropertyBag; controls use it to keep their properties in a stream.
#include <ocidl.h>

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ComObject.h"

namespace albrix {

class PropertyBag final : public ComObject<IPropertyBag> {
 public:
  static PropertyBag* Create();  // with one reference for the caller

  STDMETHODIMP Read(LPCOLESTR name, VARIANT* value, IErrorLog* log) override;
  STDMETHODIMP Write(LPCOLESTR name, VARIANT* value) override;

  // Keeps the values in a stream: numbers, booleans, dates, currency, strings, pictures and
  // fonts.
  HRESULT SaveTo(IStream* stream) const;
  HRESULT LoadFrom(IStream* stream);

  std::size_t Count() const { return values_.size(); }
  // The name of the value written index-th.
  const std::wstring& NameAt(std::size_t index) const { return values_[index].first; }
  const VARIANT* Find(const std::wstring& name) const;

 private:
  PropertyBag() : ComObject(IID_IPropertyBag) {}
  ~PropertyBag() override;
  std::vector<std::pair<std::wstring, VARIANT>> values_;
  // Where each name stands in values_: a list control saves two values an item, and a list
  // of many thousands is read and written back in time proportional to its length.
  std::unordered_map<std::wstring, std::size_t> positions_;
};

}  // namespace albrix

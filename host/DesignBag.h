#pragma once
// The property bag a hosted control loads its saved properties from: the part's saved
// values of the design data. Values are text in the design; a read that asks for a type
// gets the value converted ("True"/"False" booleans, "&H" hexadecimal numbers, "#n"
// bitmap resources of the program as pictures); a font comes from its block of attributes.
#include <ocidl.h>

#include <atomic>

#include "DesignData.h"

namespace albrix {

class DesignBag final : public IPropertyBag {
 public:
  explicit DesignBag(const DesignValues& saved) : saved_(saved) {}
  DesignBag(const DesignBag&) = delete;
  DesignBag& operator=(const DesignBag&) = delete;

  STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP Read(LPCOLESTR name, VARIANT* value, IErrorLog* log) override;
  // Design data is not written back at run time: writes are accepted and dropped.
  STDMETHODIMP Write(LPCOLESTR, VARIANT*) override { return S_OK; }

 private:
  ~DesignBag() = default;
  const DesignValues& saved_;
  std::atomic<ULONG> refs_{1};
};

// A value of design data converted to the requested type (VT_EMPTY: as text).
HRESULT DesignValueAs(const std::wstring& text, VARTYPE type, VARIANT* value);

}  // namespace albrix

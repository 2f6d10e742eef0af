#pragma once
// The framework's test control: reports what its host tells it, raises an event whose
// by-reference arguments it reads back, raises errors with a number only, and tells the
// type of what it is given.
#include <string>

#include "AlbrixProbe.h"
#include "DispatchControl.h"

namespace albrix::test {

class vmProbe final : public DispatchControl<_vmProbe> {
 public:
  vmProbe();

  STDMETHODIMP get_Text(BSTR* value) override;
  STDMETHODIMP put_Text(BSTR value) override;
  STDMETHODIMP get_HostUserMode(VARIANT_BOOL* value) override;
  STDMETHODIMP get_HostName(BSTR* value) override;
  STDMETHODIMP Fail(long number) override;
  STDMETHODIMP Ask(long value, long* answer) override;
  STDMETHODIMP Throw(long kind) override;
  STDMETHODIMP TypeOf(VARIANT argument, short* result) override;

 private:
  void Paint(HDC dc, const RECT& bounds) override;
  std::wstring text_;
};

}  // namespace albrix::test

#pragma once
// The progress bar: a bar filled to Value of Max with a text over it whose placeholders
// are replaced when it is drawn.
#include <string>

#include "DispatchControl.h"
#include "VelmoProcessBar.h"

namespace albrix {

class vmProcessBar final : public DispatchControl<_vmProcessBar> {
 public:
  vmProcessBar();

  STDMETHODIMP get_BackColor(OLE_COLOR* value) override;
  STDMETHODIMP put_BackColor(OLE_COLOR value) override;
  STDMETHODIMP get_BarColor(OLE_COLOR* value) override;
  STDMETHODIMP put_BarColor(OLE_COLOR value) override;
  STDMETHODIMP get_ForeColor(OLE_COLOR* value) override;
  STDMETHODIMP put_ForeColor(OLE_COLOR value) override;
  STDMETHODIMP put_BarText(BSTR value) override;
  STDMETHODIMP get_Value(long* value) override;
  STDMETHODIMP put_Value(long value) override;
  STDMETHODIMP get_Max(long* value) override;
  STDMETHODIMP put_Max(long value) override;

 private:
  void InitProperties() override;
  void ReadProperties(IPropertyBag* bag) override;
  void WriteProperties(IPropertyBag* bag) override;
  void Paint(HDC dc, const RECT& bounds) override;

  HRESULT PutCount(long value, long& stored, const wchar_t* name);

  OLE_COLOR backColor_ = 0;
  OLE_COLOR barColor_ = 0;
  OLE_COLOR foreColor_ = 0;
  std::wstring barText_;
  long value_ = 0;
  long max_ = 100;
};

}  // namespace albrix

#pragma once
// The check box: a skinned check box with two or three states (unchecked, checked, grayed).
// Every Value put clicks; a click, the access key, a double click and the space key step
// the value on.
// The generated interface first: the shell uses its types.
#include "VelmoCheckBox.h"

#include "ToggleControl.h"

namespace albrix {

class vmCheckBox final : public ToggleControl<_vmCheckBox> {
 public:
  vmCheckBox();

  STDMETHODIMP get_Alignment(vmCHKAlignmentConst* value) override;
  STDMETHODIMP put_Alignment(vmCHKAlignmentConst value) override;
  STDMETHODIMP get_Value(OLE_TRISTATE* value) override;
  STDMETHODIMP put_Value(OLE_TRISTATE value) override;
  STDMETHODIMP get_Tristate(VARIANT_BOOL* value) override;
  STDMETHODIMP put_Tristate(VARIANT_BOOL value) override;
  STDMETHODIMP get_MousePointer(MousePointerConstants* value) override;
  STDMETHODIMP put_MousePointer(MousePointerConstants value) override;
  STDMETHODIMP get_DateBind(VARIANT_BOOL* value) override;
  STDMETHODIMP put_DateBind(VARIANT_BOOL value) override;

 private:
  void InitProperties() override;
  void ReadProperties(IPropertyBag* bag) override;
  void WriteProperties(IPropertyBag* bag) override;

  UINT FrameState() const override;
  void ClickSurface() override;
  void DoubleClickSurface() override { ClickSurface(); }
  void OnLeftDown() override { SetPressed(true, Focused()); }
  void OnLeftDoubleClick() override {}
  void OnLeftUp() override { SetPressed(false, false); }
  void SurfaceKeyDown(short& keyCode, short& shift) override;
  void SurfaceKeyUp(short& keyCode, short& shift) override;

  bool tristate_ = false;
};

}  // namespace albrix

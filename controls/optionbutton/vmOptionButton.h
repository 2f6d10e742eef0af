#pragma once
// The option button: a skinned radio button. The option buttons that are direct children of
// one parent window form a group: setting one clears the others.
// The generated interface first: the shell uses its types.
#include "VelmoOptionButton.h"

#include "ToggleControl.h"

namespace albrix {

class vmOptionButton final : public ToggleControl<_vmOptionButton> {
 public:
  vmOptionButton();

  STDMETHODIMP get_Alignment(vmOPTAlignmentConst* value) override;
  STDMETHODIMP put_Alignment(vmOPTAlignmentConst value) override;
  STDMETHODIMP get_ID(VARIANT_BOOL* value) override;
  STDMETHODIMP put_ID(VARIANT_BOOL value) override;
  STDMETHODIMP get_Value(OLE_OPTEXCLUSIVE* value) override;
  STDMETHODIMP put_Value(OLE_OPTEXCLUSIVE value) override;
  STDMETHODIMP get_MousePointer(short* value) override;
  STDMETHODIMP put_MousePointer(short value) override;

 private:
  void InitProperties() override;
  void ReadProperties(IPropertyBag* bag) override;
  void WriteProperties(IPropertyBag* bag) override;

  UINT FrameState() const override;
  void ClickSurface() override;
  void DoubleClickSurface() override;
  void WindowCreated(HWND window) override;
  void WindowLeaving(HWND window) override;

  // Clears the set buttons of the group but this one (and those whose ID is set).
  void ClearGroup();
  static BOOL CALLBACK ClearGroupProc(HWND window, LPARAM parent);
  static vmOptionButton* FromWindow(HWND window);

  bool id_ = false;
  bool loaded_ = false;  // from saved properties: the window carries the group mark
};

}  // namespace albrix

#pragma once
// The command button: a caption on a rounded, shaded face; raises Click when the user
// activates it with the mouse, the space bar, its caption's access key (Alt with the character
// after "&"), or Enter while it is the default button.
#include <string>

#include "DispatchControl.h"
#include "VelmoCommandButton.h"

namespace albrix {

class vmButton final : public DispatchControl<_vmButton> {
 public:
  vmButton();

  STDMETHODIMP get_Caption(BSTR* value) override;
  STDMETHODIMP put_Caption(BSTR value) override;
  STDMETHODIMP get_Enabled(VARIANT_BOOL* value) override;
  STDMETHODIMP put_Enabled(VARIANT_BOOL value) override;
  STDMETHODIMP get_BackColor(OLE_COLOR* value) override;
  STDMETHODIMP put_BackColor(OLE_COLOR value) override;
  STDMETHODIMP get_ForeColor(OLE_COLOR* value) override;
  STDMETHODIMP put_ForeColor(OLE_COLOR value) override;

 private:
  enum EventId : DISPID { kMouseDown = 1, kMouseMove = 2, kMouseUp = 3, kClick = 4 };

  void InitProperties() override;
  void ReadProperties(IPropertyBag* bag) override;
  void WriteProperties(IPropertyBag* bag) override;
  LRESULT WindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp) override;
  void Paint(HDC dc, const RECT& bounds) override;
  bool Mnemonic(const MSG& message) override;
  void AccessKeyPress(const MSG& message) override;

  bool Interactive() const;
  bool IsDefault() const;
  void RaiseMouse(DISPID id, WPARAM keys, LPARAM position);
  void OnButtonDown(WPARAM keys, LPARAM position);
  void OnMouseMove(WPARAM keys, LPARAM position);
  void OnButtonUp(WPARAM keys, LPARAM position);
  void OnKey(UINT message, WPARAM key);
  void SetPressed(bool pressed);
  void SetCaption(const std::wstring& caption);

  std::wstring caption_;
  bool enabled_ = true;
  OLE_COLOR backColor_ = 0;
  OLE_COLOR foreColor_ = 0;
  bool pressed_ = false;   // drawn pushed in
  bool tracking_ = false;  // the left button went down on us and the mouse is captured
  bool spaceDown_ = false;
};

}  // namespace albrix

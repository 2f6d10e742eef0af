#pragma once
// The framework's test control: reports what its host tells it, raises an event whose
// by-reference arguments it reads back, raises errors with a number only, counts changes
// of its font, raises its surface's input events and access keys as its own events, and
// tells the type of what it is given. At run time it subclasses its window; its subclass
// handler can be made to fail at the window's last message.
#include <string>

#include "AlbrixProbe.h"
#include "FontHolder.h"
#include "SubclassedControl.h"
#include "SurfaceInput.h"

namespace albrix::test {

class vmProbe final : public SubclassedControl<_vmProbe>, private SurfaceEvents {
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
  STDMETHODIMP get_Font(IFontDisp** value) override {
    return Guarded([&] { return font_.Give(value); });
  }
  STDMETHODIMP putref_Font(IFontDisp* value) override {
    return Guarded([&] { return font_.Put(value); });
  }
  STDMETHODIMP get_FontChanges(long* value) override { return Give(value, fontChanges_); }
  STDMETHODIMP get_AccessKeys(BSTR* value) override;
  STDMETHODIMP put_AccessKeys(BSTR value) override;
  STDMETHODIMP get_ThrowAtWindowEnd(VARIANT_BOOL* value) override {
    return Give(value, throwAtWindowEnd_ ? VARIANT_TRUE : VARIANT_FALSE);
  }
  STDMETHODIMP put_ThrowAtWindowEnd(VARIANT_BOOL value) override {
    throwAtWindowEnd_ = value != VARIANT_FALSE;
    return S_OK;
  }

 private:
  void Paint(HDC dc, const RECT& bounds) override;
  LRESULT SubclassHandler(HWND window, UINT message, WPARAM wp, LPARAM lp) override;
  LRESULT WindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp) override;
  void AccessKeyPress(const MSG& message) override;

  void SurfaceKeyDown(short& keyCode, short& shift) override { RaiseEvent(8, keyCode, shift); }
  void SurfaceKeyPress(short& keyAscii) override { RaiseEvent(9, keyAscii); }
  void SurfaceKeyUp(short& keyCode, short& shift) override { RaiseEvent(10, keyCode, shift); }
  void SurfaceMouseDown(short& button, short& shift, float& x, float& y) override { RaiseEvent(3, button, shift, x, y); }
  void SurfaceMouseMove(short& button, short& shift, float& x, float& y) override { RaiseEvent(4, button, shift, x, y); }
  void SurfaceMouseUp(short& button, short& shift, float& x, float& y) override { RaiseEvent(5, button, shift, x, y); }
  void SurfaceClick() override { RaiseEvent(6); }
  void SurfaceDblClick() override { RaiseEvent(7); }

  std::wstring text_;
  bool throwAtWindowEnd_ = false;
  long fontChanges_ = 0;
  FontHolder font_{[this] { ++fontChanges_; }};
  SurfaceInput input_{*this};
};

}  // namespace albrix::test

#pragma once
// The hyperlink label: an optional picture and a caption of which one part, the link, is
// underlined in the link colour, turns to the hot colour under the mouse and opens its
// address with the shell when clicked. At run time its window is subclassed: the subclass
// handler tracks the mouse entering and leaving and paints straight on the window.
#include <string>

#include "ComRef.h"
#include "FontHolder.h"
#include "MousePointer.h"
#include "SubclassedControl.h"
#include "SurfaceInput.h"
#include "VelmoHyperlink.h"

namespace albrix {

class vmHyperlink final : public SubclassedControl<_vmHyperlink>, private SurfaceEvents {
 public:
  vmHyperlink();

  STDMETHODIMP get_BackColor(OLE_COLOR* result) override;
  STDMETHODIMP put_BackColor(OLE_COLOR setting) override;
  STDMETHODIMP get_Font(IFontDisp** result) override;
  STDMETHODIMP putref_Font(IFontDisp* setting) override;
  STDMETHODIMP Refresh() override;
  STDMETHODIMP get_Enabled(VARIANT_BOOL* result) override;
  STDMETHODIMP put_Enabled(VARIANT_BOOL setting) override;
  STDMETHODIMP get_MouseIcon(IPictureDisp** result) override;
  STDMETHODIMP putref_MouseIcon(IPictureDisp* setting) override;
  STDMETHODIMP get_MousePointer(MousePointerConstants* result) override;
  STDMETHODIMP put_MousePointer(MousePointerConstants setting) override;
  STDMETHODIMP get_LinkColor(OLE_COLOR* result) override;
  STDMETHODIMP put_LinkColor(OLE_COLOR setting) override;
  STDMETHODIMP get_Caption(BSTR* result) override;
  STDMETHODIMP put_Caption(BSTR setting) override;
  STDMETHODIMP get_URL(BSTR* result) override;
  STDMETHODIMP put_URL(BSTR setting) override;
  STDMETHODIMP get_TextColor(OLE_COLOR* result) override;
  STDMETHODIMP put_TextColor(OLE_COLOR setting) override;
  STDMETHODIMP get_Icon(IPictureDisp** result) override;
  STDMETHODIMP putref_Icon(IPictureDisp* setting) override;
  STDMETHODIMP get_LinkTextStart(long* result) override;
  STDMETHODIMP put_LinkTextStart(long setting) override;
  STDMETHODIMP get_LinkTextLength(long* result) override;
  STDMETHODIMP put_LinkTextLength(long setting) override;
  STDMETHODIMP get_ShowFocusRect(VARIANT_BOOL* result) override;
  STDMETHODIMP put_ShowFocusRect(VARIANT_BOOL setting) override;
  STDMETHODIMP get_MaskColor(long* result) override;
  STDMETHODIMP put_MaskColor(long setting) override;
  STDMETHODIMP get_LinkText(BSTR* result) override;
  STDMETHODIMP get_HotColor(OLE_COLOR* result) override;
  STDMETHODIMP put_HotColor(OLE_COLOR setting) override;
  STDMETHODIMP get_AutoMouseIcon(VARIANT_BOOL* result) override;
  STDMETHODIMP put_AutoMouseIcon(VARIANT_BOOL setting) override;
  STDMETHODIMP ShowAboutBox() override;

 private:
  enum EventId : DISPID { kClick = 1, kClickURL, kMouseInto, kMouseLeave, kStatusTextChange };

  // Where the last paint put the text and the link part, in pixels.
  struct Layout {
    int textX = 3;
    int textTop = 3;
    int underlineY = 0;
    int linkLeft = 0;
    int linkRight = 0;
  };

  void InitProperties() override;
  void ReadProperties(IPropertyBag* bag) override;
  void WriteProperties(IPropertyBag* bag) override;
  void Paint(HDC dc, const RECT& bounds) override;
  LRESULT SubclassHandler(HWND window, UINT message, WPARAM wp, LPARAM lp) override;
  LRESULT WindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp) override;

  void SurfaceMouseMove(short& button, short& shift, float& x, float& y) override;
  void SurfaceClick() override;

  template <class T>
  HRESULT Keep(T& stored, const T& setting, const wchar_t* name) {
    stored = setting;
    PropertyChanged(name);
    return S_OK;
  }
  std::wstring LinkPart() const;
  void DrawLink(HDC dc, const RECT& client);
  void DrawLinkText();
  void PrintLink(HDC dc);
  void HotTrack(int x, int y);

  OLE_COLOR backColor_ = 0;
  OLE_COLOR textColor_ = 0;
  OLE_COLOR linkColor_ = 0;
  OLE_COLOR hotColor_ = 0;
  long maskColor_ = 0;
  std::wstring caption_;
  std::wstring url_;
  ComRef<IPicture> icon_;
  long linkTextStart_ = 1;
  long linkTextLength_ = 0;
  bool showFocusRect_ = true;
  bool autoMouseIcon_ = true;
  bool enabled_ = true;
  SurfacePointer pointer_;
  FontHolder font_{[] {}};  // the surface's font: a change shows at the next paint
  Layout layout_;
  EventBool hot_{VARIANT_FALSE};  // handed to StatusTextChange itself
  bool inside_ = false;
  SurfaceInput input_{*this};
};

}  // namespace albrix

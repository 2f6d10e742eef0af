/*
 * Declares the frame control's COM class, a DispatchControl over the _vmFrame dual interface,
 * whose property get/put pairs sit beside the private state declared below. Defaults, loading and
 * saving go through InitProperties, ReadProperties and WriteProperties, and drawing goes through
 * Paint. Mouse and OLE drag callbacks arrive through the privately inherited SurfaceEvents and
 * OleDragEvents overrides, which answer with RaiseEvent and the EventId numbers. input_ and
 * dragDrop_ are built over this object. A change to the held font is copied into surfaceFont_ and
 * then the control refreshes.
 */
#pragma once
// The frame: a container on which a host places other controls, drawn as a border with its
// caption set into the top edge. Its Enabled passes on to the controls it holds.
#include <string>

#include "ComRef.h"
#include "DispatchControl.h"
#include "FontHolder.h"
#include "MousePointer.h"
#include "OleDragSurface.h"
#include "SurfaceInput.h"
#include "VelmoFrame.h"

namespace albrix {

// Final, so no subclass can override the property methods. SurfaceEvents and OleDragEvents are
// private bases, so the conversion to them is only possible inside this class, as in the input_
// and dragDrop_ initialisers; hosts cannot reach those handlers.
class vmFrame final : public DispatchControl<_vmFrame>, private SurfaceEvents, private OleDragEvents {
 public:
  vmFrame();

  STDMETHODIMP get_BackColor(OLE_COLOR* result) override;
  STDMETHODIMP put_BackColor(OLE_COLOR setting) override;
  STDMETHODIMP get_Enabled(VARIANT_BOOL* result) override;
  STDMETHODIMP put_Enabled(VARIANT_BOOL setting) override;
  STDMETHODIMP Refresh() override;
  STDMETHODIMP get_OLEDropMode(long* result) override;
  STDMETHODIMP put_OLEDropMode(long setting) override;
  STDMETHODIMP OLEDrag() override;
  STDMETHODIMP get_Caption(BSTR* result) override;
  STDMETHODIMP put_Caption(BSTR setting) override;
  STDMETHODIMP get_TextColor(OLE_COLOR* result) override;
  STDMETHODIMP put_TextColor(OLE_COLOR setting) override;
  STDMETHODIMP get_DisabledTextColor(OLE_COLOR* result) override;
  STDMETHODIMP put_DisabledTextColor(OLE_COLOR setting) override;
  STDMETHODIMP get_BorderColor(OLE_COLOR* result) override;
  STDMETHODIMP put_BorderColor(OLE_COLOR setting) override;
  STDMETHODIMP get_DisabledBorderColor(OLE_COLOR* result) override;
  STDMETHODIMP put_DisabledBorderColor(OLE_COLOR setting) override;
  STDMETHODIMP get_MousePointer(MousePointerConstants* result) override;
  STDMETHODIMP put_MousePointer(MousePointerConstants setting) override;
  STDMETHODIMP get_MouseIcon(IPictureDisp** result) override;
  STDMETHODIMP putref_MouseIcon(IPictureDisp* setting) override;
  STDMETHODIMP get_AutoChiderEnabled(VARIANT_BOOL* result) override;
  STDMETHODIMP put_AutoChiderEnabled(VARIANT_BOOL setting) override;
  STDMETHODIMP get_BorderStyle(vmFRABorderStyle* result) override;
  STDMETHODIMP put_BorderStyle(vmFRABorderStyle setting) override;
  STDMETHODIMP get_Picture(IPictureDisp** result) override;
  STDMETHODIMP putref_Picture(IPictureDisp* setting) override;
  STDMETHODIMP get_BorderShadowColor(OLE_COLOR* result) override;
  STDMETHODIMP put_BorderShadowColor(OLE_COLOR setting) override;
  STDMETHODIMP get_CaptionAlignment(vmFRAAlignmentConst* result) override;
  STDMETHODIMP put_CaptionAlignment(vmFRAAlignmentConst setting) override;
  STDMETHODIMP get_FontUnderline(VARIANT_BOOL* result) override;
  STDMETHODIMP put_FontUnderline(VARIANT_BOOL setting) override;
  STDMETHODIMP get_FontStrikethru(VARIANT_BOOL* result) override;
  STDMETHODIMP put_FontStrikethru(VARIANT_BOOL setting) override;
  STDMETHODIMP get_FontSize(float* result) override;
  STDMETHODIMP put_FontSize(float setting) override;
  STDMETHODIMP get_FontName(BSTR* result) override;
  STDMETHODIMP put_FontName(BSTR setting) override;
  STDMETHODIMP get_FontItalic(VARIANT_BOOL* result) override;
  STDMETHODIMP put_FontItalic(VARIANT_BOOL setting) override;
  STDMETHODIMP get_FontBold(VARIANT_BOOL* result) override;
  STDMETHODIMP put_FontBold(VARIANT_BOOL setting) override;
  STDMETHODIMP get_Font(IFontDisp** result) override;
  STDMETHODIMP putref_Font(IFontDisp* setting) override;
  STDMETHODIMP ShowAboutBox() override;
  STDMETHODIMP get_BevelAngle(long* result) override;
  STDMETHODIMP put_BevelAngle(long setting) override;
  STDMETHODIMP get_Theme(VARIANT_BOOL* result) override;
  STDMETHODIMP put_Theme(VARIANT_BOOL setting) override;

 private:
  // The values are the DISPIDs passed to RaiseEvent. kClick is 1 and each later name is one more,
  // so kOLEDragDrop is 11. Inserting or reordering a name renumbers every event after it.
  enum EventId : DISPID {
    kClick = 1, kDblClick, kMouseDown, kMouseMove, kMouseUp, kOLECompleteDrag, kOLEStartDrag, kOLESetData,
    kOLEGiveFeedback, kOLEDragOver, kOLEDragDrop
  };

  void InitProperties() override;
  void ReadProperties(IPropertyBag* bag) override;
  void WriteProperties(IPropertyBag* bag) override;
  LRESULT WindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp) override;
  void Paint(HDC dc, const RECT& bounds) override;

  void SurfaceMouseDown(short& button, short& shift, float& x, float& y) override;
  void SurfaceMouseMove(short& button, short& shift, float& x, float& y) override;
  void SurfaceMouseUp(short& button, short& shift, float& x, float& y) override;
  // Click and double-click carry no arguments, so the bare DISPID is all that is raised.
  void SurfaceClick() override { RaiseEvent(kClick); }
  void SurfaceDblClick() override { RaiseEvent(kDblClick); }

  void OleDragOver(IDispatch*& data, long& effect, short& button, short& shift, float& x, float& y,
                   short& state) override;
  void OleDragDrop(IDispatch*& data, long& effect, short& button, short& shift, float& x, float& y) override;
  void OleStartDrag(IDispatch*& data, long& allowedEffects) override;
  void OleSetData(IDispatch*& data, short& dataFormat) override;
  void OleGiveFeedback(long& effect, EventBool& defaultCursors) override;
  void OleCompleteDrag(long& effect) override;

  // A colour property: stored, marked changed, repainted.
  HRESULT StoreColour(OLE_COLOR& stored, OLE_COLOR setting, const wchar_t* name);
  // Taking an IFont member pointer such as &IFont::put_Bold lets one helper serve each boolean
  // font sub-property (bold, italic, underline, strikethrough) instead of four near-identical
  // setters.
  HRESULT SetFontFlag(HRESULT (STDMETHODCALLTYPE IFont::*put)(BOOL), VARIANT_BOOL setting, const wchar_t* name);
  // BOOL and VARIANT_BOOL differ (TRUE is 1, VARIANT_TRUE is -1), so the value read through the
  // member pointer cannot be handed back as is.
  HRESULT GetFontFlag(HRESULT (STDMETHODCALLTYPE IFont::*get)(BOOL*), VARIANT_BOOL* result) const;
  void ApplyEnabled();
  void SurfaceFontFromHeld();
  std::wstring DisplayName() const;

  std::wstring caption_;
  OLE_COLOR backColor_ = 0;
  OLE_COLOR textColor_ = 0;
  OLE_COLOR disabledTextColor_ = 0;
  OLE_COLOR borderColor_ = 0;
  OLE_COLOR disabledBorderColor_ = 0;
  OLE_COLOR borderShadowColor_ = 0;
  // The enum-typed properties CaptionAlignment and BorderStyle are kept as plain integers here, so
  // every vmFRAAlignmentConst value must fit a long and every vmFRABorderStyle value must fit a
  // short.
  long captionAlignment_ = 0;
  long bevelAngle_ = 0;
  short borderStyle_ = 0;
  bool autoChildEnabled_ = true;
  bool theme_ = false;
  bool enabled_ = true;
  long oleDropMode_ = 0;
  SurfacePointer pointer_;
  ComRef<IPicture> picture_;
  // The callback runs SurfaceFontFromHeld before UserControl::Refresh, so the repaint already
  // draws with the new font. The lambda captures this, which is sound only because the holder is a
  // member and cannot outlive the control.
  FontHolder font_{[this] {
    SurfaceFontFromHeld();
    UserControl::Refresh();
  }};
  ComRef<IFont> surfaceFont_;  // the surface's own copy: the font sub-properties change it alone
  // input_ and dragDrop_ are declared last, so they are constructed after every field above and
  // destroyed before them. Whatever they call back into can rely on that state existing.
  SurfaceInput input_{*this};
  OleDragSurface dragDrop_{*this};
};

}  // namespace albrix

/*
 * Exposes the tip's look as properties and paints the bubble on the taken-over window. Every put_
 * setter stores its value through Keep or one of its checked siblings, which report the change by
 * name through PropertyChanged. SetTooltip arms the control for a thread and UnTooltips disarms
 * it. Once armed, SubclassHandler receives the tooltip window's messages and passes the work to
 * PlaceTip, PaintTip and ForgetTip. Look gathers the stored settings into one BubbleLook, and
 * texts_ and backdrop_ hold the state of the tip being shown.
 */
#pragma once
// The tooltip control: invisible at run time, it takes over its thread's tooltip window
// (class "VBBubble") once armed and from then on lays out, shapes, places and paints every
// tip that window shows as a bubble with a caption, an icon, a skin band and a tail.
#include <string>

#include "BubbleLook.h"
#include "BubbleText.h"
#include "DispatchControl.h"
#include "FontHolder.h"
#include "GdiObject.h"
#include "SkinPicture.h"
#include "TooltipInterfaces.h"

namespace albrix {

// The library's default icon, beside its default skin.
constexpr int kDefaultIconBitmap = 102;

// The COM side comes from DispatchControl over the _vmTooltip interface. Each get_/put_ pair below
// reads or writes one of the private fields that follow.
class vmTooltip final : public DispatchControl<_vmTooltip> {
 public:
  vmTooltip();

  STDMETHODIMP get_Transparence(long* result) override;
  STDMETHODIMP put_Transparence(long setting) override;
  STDMETHODIMP get_Shape(vmTTShapeConst* result) override;
  STDMETHODIMP put_Shape(vmTTShapeConst setting) override;
  STDMETHODIMP get_NewLineSymbol(BSTR* result) override;
  STDMETHODIMP put_NewLineSymbol(BSTR setting) override;
  STDMETHODIMP get_CaptionSymbol(BSTR* result) override;
  STDMETHODIMP put_CaptionSymbol(BSTR setting) override;
  STDMETHODIMP get_Margin(long* result) override;
  STDMETHODIMP put_Margin(long setting) override;
  STDMETHODIMP get_CaptionFont(IFontDisp** result) override;
  STDMETHODIMP putref_CaptionFont(IFontDisp* setting) override;
  STDMETHODIMP get_CaptionColor(OLE_COLOR* result) override;
  STDMETHODIMP put_CaptionColor(OLE_COLOR setting) override;
  STDMETHODIMP get_Indent(long* result) override;
  STDMETHODIMP put_Indent(long setting) override;
  STDMETHODIMP get_Font(IFontDisp** result) override;
  STDMETHODIMP putref_Font(IFontDisp* setting) override;
  STDMETHODIMP get_BorderStyle(vmTTBorderStyleConst* result) override;
  STDMETHODIMP put_BorderStyle(vmTTBorderStyleConst setting) override;
  STDMETHODIMP get_BackColor(OLE_COLOR* result) override;
  STDMETHODIMP put_BackColor(OLE_COLOR setting) override;
  STDMETHODIMP get_BorderColor(OLE_COLOR* result) override;
  STDMETHODIMP put_BorderColor(OLE_COLOR setting) override;
  STDMETHODIMP get_TextColor(OLE_COLOR* result) override;
  STDMETHODIMP put_TextColor(OLE_COLOR setting) override;
  STDMETHODIMP get_Icon(IPictureDisp** result) override;
  STDMETHODIMP putref_Icon(IPictureDisp* setting) override;
  STDMETHODIMP get_IconPosition(vmTTIconPositionConst* result) override;
  STDMETHODIMP put_IconPosition(vmTTIconPositionConst setting) override;
  STDMETHODIMP get_ToolBoxX(long* result) override;
  STDMETHODIMP put_ToolBoxX(long setting) override;
  STDMETHODIMP get_ToolBoxY(long* result) override;
  STDMETHODIMP put_ToolBoxY(long setting) override;
  STDMETHODIMP get_Skin(IPictureDisp** result) override;
  STDMETHODIMP putref_Skin(IPictureDisp* setting) override;
  STDMETHODIMP get_SkinPlan(vmTTSkinPlanConst* result) override;
  STDMETHODIMP put_SkinPlan(vmTTSkinPlanConst setting) override;
  STDMETHODIMP get_TextAlignment(vmTTAlignmentConst* result) override;
  STDMETHODIMP put_TextAlignment(vmTTAlignmentConst setting) override;
  STDMETHODIMP get_ToolBoxHeight(long* result) override;
  STDMETHODIMP put_ToolBoxHeight(long setting) override;
  STDMETHODIMP get_ToolBoxWidth(long* result) override;
  STDMETHODIMP put_ToolBoxWidth(long setting) override;
  // Takes the thread id through a pointer and reports through answer whether arming worked.
  STDMETHODIMP SetTooltip(long* lThreadID, VARIANT_BOOL* answer) override;
  STDMETHODIMP UnTooltips() override;
  STDMETHODIMP get_StrokeColor(OLE_COLOR* result) override;
  STDMETHODIMP put_StrokeColor(OLE_COLOR setting) override;
  STDMETHODIMP get_CaptionStroke(VARIANT_BOOL* result) override;
  STDMETHODIMP put_CaptionStroke(VARIANT_BOOL setting) override;
  STDMETHODIMP get_IconMaskColor(OLE_COLOR* result) override;
  STDMETHODIMP put_IconMaskColor(OLE_COLOR setting) override;

  // The design size never changes.
  STDMETHODIMP SetExtent(DWORD aspect, SIZEL* size) override;

  // The subclass handler, of the taken-over tooltip window (the control's own window is never
  // subclassed): what it leaves goes on down the window's chain.
  LRESULT SubclassHandler(HWND window, UINT message, WPARAM wp, LPARAM lp);

 private:
  // These are the base class's hooks for fresh defaults, loading from and saving to a property
  // bag, drawing the control's own face, size changes and teardown.
  void InitProperties() override;
  void ReadProperties(IPropertyBag* bag) override;
  void WriteProperties(IPropertyBag* bag) override;
  void Paint(HDC dc, const RECT& bounds) override;
  void Resize() override;
  void Terminate() override;

  // Stores the value without checking it and always returns S_OK. It serves properties where any
  // value is allowed, and the PropertyChanged call lets the container know the persisted value
  // changed.
  template <class T>
  HRESULT Keep(T& stored, const T& value, const wchar_t* name) {
    stored = value;
    PropertyChanged(name);
    return S_OK;
  }
  // These are the checked counterparts of Keep. RangeError gives the HRESULT a setter returns when
  // it refuses a value.
  HRESULT KeepAtLeastZero(long& stored, long value, const wchar_t* name);
  HRESULT KeepColor(OLE_COLOR& stored, OLE_COLOR value, const wchar_t* name);
  HRESULT RangeError() const;

  // Builds the look from the current fields, so a property change shows on the next tip that is
  // laid out.
  BubbleLook Look() const;
  // Takes the tooltip window's WINDOWPOS by reference, so it can change where the window goes
  // before the move happens.
  void PlaceTip(HWND window, WINDOWPOS& pos);
  void PaintTip(HWND window);
  void ForgetTip(HWND window);

  // Each field's initializer is its default, and the shape, icon position and skin plan hold
  // enumerator values widened to long.
  long transparence_ = 25;
  long shape_ = kRoundrectTail;
  // These marker strings are searched for inside the tip text. Their defaults are a single '|' and
  // a single '$'.
  std::wstring newLineSymbol_ = L"|";
  std::wstring captionSymbol_ = L"$";
  long margin_ = 8;
  // The two fonts are held separately, so the caption and the body can differ.
  FontHolder captionFont_;
  OLE_COLOR captionColor_ = 0xFFFFFF;
  long indent_ = 0;
  FontHolder font_;
  long borderStyle_ = 1;
  OLE_COLOR backColor_ = 0xFFFFFF;
  // OLE_COLOR keeps colors as 0x00BBGGRR, so 0xEA9445 is blue EA, green 94, red 45. The stroke
  // color below uses the same value.
  OLE_COLOR borderColor_ = 0xEA9445;
  OLE_COLOR textColor_ = 0;
  // Both pictures start from bitmaps inside the library itself, so a fresh control already has an
  // icon and a skin.
  LibraryPicture icon_{kDefaultIconBitmap};
  long iconPosition_ = kIconCaption;
  // Both coordinates start at -1, unlike every other size field here.
  long toolBoxX_ = -1;
  long toolBoxY_ = -1;
  LibraryPicture skin_{kDefaultSkinBitmap};
  long skinPlan_ = kSkinTopStretch;
  long textAlignment_ = 0;
  // The height starts at 0 while the width starts at 200.
  long toolBoxHeight_ = 0;
  long toolBoxWidth_ = 200;
  OLE_COLOR strokeColor_ = 0xEA9445;
  bool captionStroke_ = true;
  OLE_COLOR iconMaskColor_ = 0xFFFFFF;

  BubbleTexts texts_;                // the tip on show
  // Holds the captured bitmap through GdiObject, which owns the handle.
  GdiObject<HBITMAP> backdrop_;      // the screen beneath it, taken before it moved there
};

}  // namespace albrix

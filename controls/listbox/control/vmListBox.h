/*
 * Declares an ActiveX list-box control that combines a subclassed window base with a privately
 * inherited set of surface callbacks for key, mouse and click input. The base's message hook and
 * window procedure are overridden here. Item text sits in an ItemStore and the scroll bar in an
 * owned VSBar engine. The top row, anchor and last hovered row are kept as plain indexes beside
 * them. The setters can share their store step through helpers that take the target field by
 * reference, such as PutColour and PutFlag.
 */
#pragma once
// The skinned list box: the items of its hidden item store drawn as rows of text in one of
// three styles (Stand, Check, MultipleSelect), with a vertical scroll bar drawn by its own
// VSBar engine, from skins (VSSkin, CheckBoxSkin) or with the visual style (Theme).
//
// vmListBox.cpp holds the published members, persistence and life cycle;
// vmListBoxLayout.cpp the layout pass and the painting; vmListBoxInput.cpp the handling of
// the window's messages (the window is subclassed at run time, see SubclassedControl).
#include "VelmoListBox.h"

#include <windows.h>
#include <uxtheme.h>

#include <memory>
#include <string>

#include "FontHolder.h"
#include "ItemStore.h"
#include "SubclassedControl.h"
#include "SurfaceInput.h"
#include "SkinPair.h"
#include "VSBar.h"
#include "XTimer.h"

namespace albrix {

// The list styles (vmLBStyleConst).
enum ListStyle : long { kStyleStand = 0, kStyleCheck = 1, kStyleMultipleSelect = 2 };

// The class is final, so no subclass can override these handlers again. SurfaceEvents is a private
// base, so code outside the class cannot convert a vmListBox pointer to SurfaceEvents and call the
// callbacks directly.
class vmListBox final : public SubclassedControl<_vmListBox>, private SurfaceEvents {
  using Base = SubclassedControl<_vmListBox>;

 public:
  // The events, as the type library numbers them.
  enum EventId : DISPID {
    // Only the first value is explicit; the rest count up by one. For example, kScroll is 9,
    // kItemCheck is 14 and kMouseHoverItem is 15. Inserting or reordering a member therefore
    // shifts every later number away from the type library's numbering.
    kClick = 1,
    kDblClick,
    kKeyDown,
    kKeyPress,
    kKeyUp,
    kMouseDown,
    kMouseMove,
    kMouseUp,
    kScroll,
    kItemClick,
    kItemDBClick,
    kMouseLeave,
    kMouseInto,
    kItemCheck,
    kMouseHoverItem
  };

  // The fields below start from their in-class initialisers, so a constructed object already holds
  // the default colours, flags and the Stand style.
  vmListBox();

  // ---- _vmListBox
  STDMETHODIMP get_hwnd(long* result) override;
  STDMETHODIMP get_BackColor(OLE_COLOR* result) override;
  STDMETHODIMP put_BackColor(OLE_COLOR setting) override;
  STDMETHODIMP get_Enabled(VARIANT_BOOL* result) override;
  STDMETHODIMP put_Enabled(VARIANT_BOOL setting) override;
  STDMETHODIMP get_MousePointer(MousePointerConstants* result) override;
  STDMETHODIMP put_MousePointer(MousePointerConstants setting) override;
  STDMETHODIMP get_MouseIcon(IPictureDisp** result) override;
  STDMETHODIMP putref_MouseIcon(IPictureDisp* setting) override;
  STDMETHODIMP get_Font(IFontDisp** result) override;
  STDMETHODIMP putref_Font(IFontDisp* setting) override;
  STDMETHODIMP Refresh() override;
  STDMETHODIMP AddItem(BSTR* Items, long* Index) override;
  STDMETHODIMP RemoveItem(long Index) override;
  STDMETHODIMP Clear() override;
  STDMETHODIMP get_List(long Index, BSTR* result) override;
  STDMETHODIMP put_List(long Index, BSTR setting) override;
  STDMETHODIMP get_ListCount(long* result) override;
  STDMETHODIMP get_NewIndex(long* result) override;
  STDMETHODIMP get_Text(BSTR* result) override;
  STDMETHODIMP get_TopIndex(long* result) override;
  STDMETHODIMP put_TopIndex(long setting) override;
  STDMETHODIMP get_HighLightColor(OLE_COLOR* result) override;
  STDMETHODIMP put_HighLightColor(OLE_COLOR setting) override;
  STDMETHODIMP get_HighLightTextColor(OLE_COLOR* result) override;
  STDMETHODIMP put_HighLightTextColor(OLE_COLOR setting) override;
  STDMETHODIMP get_TextColor(OLE_COLOR* result) override;
  STDMETHODIMP put_TextColor(OLE_COLOR setting) override;
  STDMETHODIMP get_DisabledTextColor(OLE_COLOR* result) override;
  STDMETHODIMP put_DisabledTextColor(OLE_COLOR setting) override;
  STDMETHODIMP get_BorderColor(OLE_COLOR* result) override;
  STDMETHODIMP put_BorderColor(OLE_COLOR setting) override;
  STDMETHODIMP get_FocusStyle(vmLBFocusStyleConst* result) override;
  STDMETHODIMP put_FocusStyle(vmLBFocusStyleConst setting) override;
  STDMETHODIMP get_ListIndex(long* result) override;
  STDMETHODIMP put_ListIndex(long setting) override;
  STDMETHODIMP get_IntegralHeight(VARIANT_BOOL* result) override;
  STDMETHODIMP put_IntegralHeight(VARIANT_BOOL setting) override;
  STDMETHODIMP get_ItemData(long Index, long* result) override;
  STDMETHODIMP put_ItemData(long Index, long setting) override;
  STDMETHODIMP get_SelCount(long* result) override;
  STDMETHODIMP get_Selected(long Index, VARIANT_BOOL* result) override;
  STDMETHODIMP put_Selected(long Index, VARIANT_BOOL setting) override;
  STDMETHODIMP get_Style(vmLBStyleConst* result) override;
  STDMETHODIMP put_Style(vmLBStyleConst setting) override;
  STDMETHODIMP get_Uniform(VARIANT_BOOL* result) override;
  STDMETHODIMP put_Uniform(VARIANT_BOOL setting) override;
  STDMETHODIMP get_DisabledBorderColor(OLE_COLOR* result) override;
  STDMETHODIMP put_DisabledBorderColor(OLE_COLOR setting) override;
  STDMETHODIMP get_DisabledBackColor(OLE_COLOR* result) override;
  STDMETHODIMP put_DisabledBackColor(OLE_COLOR setting) override;
  STDMETHODIMP get_Sorted(VARIANT_BOOL* result) override;
  STDMETHODIMP put_Sorted(VARIANT_BOOL setting) override;
  STDMETHODIMP get_VSSkin(IPictureDisp** result) override;
  STDMETHODIMP putref_VSSkin(IPictureDisp* setting) override;
  STDMETHODIMP get_MaskColor(OLE_COLOR* result) override;
  STDMETHODIMP put_MaskColor(OLE_COLOR setting) override;
  STDMETHODIMP get_SBTopSize(long* result) override;
  STDMETHODIMP put_SBTopSize(long setting) override;
  STDMETHODIMP get_SBStretchSkin(VARIANT_BOOL* result) override;
  STDMETHODIMP put_SBStretchSkin(VARIANT_BOOL setting) override;
  STDMETHODIMP get_CheckBoxSkin(IPictureDisp** result) override;
  STDMETHODIMP putref_CheckBoxSkin(IPictureDisp* setting) override;
  STDMETHODIMP FindItem(BSTR* sItem, VARIANT_BOOL* bExact, long* lIndexStart, long* result) override;
  STDMETHODIMP GetSelected(SAFEARRAY** result) override;
  STDMETHODIMP get_AutoRefresh(VARIANT_BOOL* result) override;
  STDMETHODIMP put_AutoRefresh(VARIANT_BOOL setting) override;
  STDMETHODIMP ShowAboutBox() override;
  STDMETHODIMP get_ItemSpace(long* result) override;
  STDMETHODIMP put_ItemSpace(long setting) override;
  STDMETHODIMP get_AutoClick(VARIANT_BOOL* result) override;
  STDMETHODIMP put_AutoClick(VARIANT_BOOL setting) override;
  STDMETHODIMP get_GetHoverItem(VARIANT_BOOL* result) override;
  STDMETHODIMP put_GetHoverItem(VARIANT_BOOL setting) override;
  STDMETHODIMP get_Theme(VARIANT_BOOL* result) override;
  STDMETHODIMP put_Theme(VARIANT_BOOL setting) override;

 protected:
  // A protected destructor stops callers from deleting the control directly and stops it from
  // being created on the stack. Only the class itself and its bases can destroy it.
  ~vmListBox() override;

 private:
  // The row geometry the layout, the painting and the hit rule share.
  struct Geometry {
    long textHeight = 0;
    long averageWidth = 0;
    SIZE barCell{0, 0};
    SIZE checkCell{0, 0};
    // A default Geometry has zero-sized cells and a row height of 1 rather than 0. Measure returns
    // a filled-in copy by value, so each caller works on its own snapshot.
    long rowHeight = 1;
  };

  // ---- vmListBox.cpp: members, persistence, life cycle
  void Defaults();
  void InitProperties() override;
  void ReadProperties(IPropertyBag* bag) override;
  void WriteProperties(IPropertyBag* bag) override;
  void Terminate() override;
  void Resize() override;
  void SettingsPush();
  void CreateStore();
  bool RebuildStore();
  HRESULT ItemError(long number) const;
  // The stored field is passed by reference, so every colour setter shares this one store step.
  // The repaint flag lets a caller store a colour without forcing a repaint.
  HRESULT PutColour(OLE_COLOR& stored, OLE_COLOR value, const wchar_t* name, bool repaint);
  // This takes a VARIANT_BOOL but writes a C++ bool field, so the COM true value (-1) and false
  // value (0) are narrowed to true and false here.
  HRESULT PutFlag(bool& stored, VARIANT_BOOL value, const wchar_t* name);
  HRESULT PutSkin(IPictureDisp* setting, int slot, const wchar_t* name);
  void BringIntoView(long index, bool topWhenAbove);
  void ClampTopIndex();
  // The value is a reference, so the handler can change the number the engine passed in.
  void OnEngineEvent(long& value);
  void SharedSkinReplaced(int slot);
  IPicture* CurrentSkin(int slot) const;
  bool WindowEnabled() const;
  bool Focused() const;

  // ---- vmListBoxLayout.cpp: geometry, layout pass and painting
  Geometry Measure(bool forPainting) const;
  void LayoutPass();
  void PlaceBar(SIZE size, const Geometry& geometry);
  void PaintList(long parts);
  void Compose(HDC target, POINT at, SIZE size, long parts);
  void DrawBackground(HDC dc, SIZE size, long parts, OLE_COLOR back, OLE_COLOR frame);
  void DrawRows(HDC dc, SIZE size, OLE_COLOR back, OLE_COLOR frame);
  void DrawItemCheck(HDC dc, const RECT& checkRect, long y, SIZE cell, bool checked, HTHEME buttonTheme) const;
  void Paint(HDC dc, const RECT& bounds) override;

  // ---- vmListBoxInput.cpp: messages
  LRESULT SubclassHandler(HWND window, UINT message, WPARAM wp, LPARAM lp) override;
  LRESULT WindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp) override;
  void OnCreate(HWND window);
  void OnMouseMove(HWND window, WPARAM wp, long x, long y);
  void OnButtonDown(WPARAM wp, long x, long y, bool doubleClick);
  void OnWheel(WPARAM wp);
  void OnMouseLeave();
  bool InBarColumn(long x) const;
  long ItemAt(long y) const;
  void ItemPress(long item, WPARAM keys, long x, bool doubleClick);
  void DragSelect(long y);
  void RangeSelect(long item);
  void StartAutoScroll(long step);
  void StopAutoScroll();
  void OnAutoScrollTick();
  void SelectRow(long row);
  void HoverTrack(long y);
  void HandleKey(short keyCode, short shift);
  void ToggleCheck(long item);
  // Every surface handler takes its arguments by reference, so an override can change the key
  // code, shift state, button or coordinates the caller sees afterwards.
  void SurfaceKeyDown(short& keyCode, short& shift) override;
  void SurfaceKeyPress(short& keyAscii) override;
  void SurfaceKeyUp(short& keyCode, short& shift) override;
  void SurfaceMouseDown(short& button, short& shift, float& x, float& y) override;
  void SurfaceMouseMove(short& button, short& shift, float& x, float& y) override;
  void SurfaceMouseUp(short& button, short& shift, float& x, float& y) override;
  void SurfaceClick() override;
  void SurfaceDblClick() override;

  // Fields are destroyed in reverse order of declaration. So input_, font_ and the scroll engine
  // go before store_, and skins_ goes last; reordering these lines changes that teardown order.
  SkinPair skins_;
  ItemStore store_;
  // The control alone owns the scroll engine, which is destroyed with the control unless it is
  // reset earlier.
  std::unique_ptr<VSBar> engine_;
  FontHolder font_;
  SurfaceInput input_;
  // Ownership of the auto-scroll timer is shared, so the timer object lives on for as long as any
  // other holder keeps a copy of this pointer, even after the control releases it.
  std::shared_ptr<XTimer> autoScroll_;
  long topIndex_ = 0;
  long anchor_ = 0;
  bool barPressed_ = false;
  bool tracking_ = false;
  long lastHover_ = 0;
  int layoutDepth_ = 0;

  // These colour defaults are plain OLE_COLOR values in 0x00BBGGRR order, with the high byte zero.
  // That makes each one a direct colour rather than a system-colour index.
  OLE_COLOR backColor_ = 0xFAFAFA;
  bool enabled_ = true;  // the window's state while there is no window
  long mousePointer_ = 0;
  ComRef<IPicture> mouseIcon_;
  OLE_COLOR highLightColor_ = 0xF5E3BA;
  OLE_COLOR highLightTextColor_ = 0;
  OLE_COLOR textColor_ = 0;
  OLE_COLOR disabledTextColor_ = 0xA6A6A6;
  OLE_COLOR borderColor_ = 0x585858;
  long focusStyle_ = 0;
  bool integralHeight_ = false;
  // This holds one of the ListStyle values as a long, matching the type of vmLBStyleConst, and it
  // starts as the Stand style.
  long style_ = kStyleStand;
  OLE_COLOR disabledBorderColor_ = 0x8A8A8A;
  OLE_COLOR disabledBackColor_ = 0xF0F0F0;
  bool sorted_ = false;
  OLE_COLOR maskColor_ = 0xFF00FF;
  long sbTopSize_ = 3;
  bool sbStretchSkin_ = false;
  bool autoRefresh_ = true;
  long itemSpace_ = 2;
  bool autoClick_ = true;
  bool getHoverItem_ = false;
  bool theme_ = false;
};

}  // namespace albrix

#pragma once
// The skinned combo box: a self-drawn text field (the editor Edit, for styles 0 and 1) or
// the current item's text (style 2), a drop-down button cut from a skin strip, and a
// drop-down list window that shows the items of the hidden item store with its own VSBar
// scroll bar. It can draw with the visual style instead (Theme).
//
// vmComboBox.cpp holds the published members, persistence and life cycle; vmComboBoxItems.cpp
// the item members, the current item and the text; vmComboBoxPaint.cpp the drawing of the
// closed control; vmComboBoxInput.cpp the window's messages, mouse, keys
// and the editor; vmComboBoxList.cpp the drop-down list. The window is subclassed at run
// time (see SubclassedControl).
#include "VelmoComboBox.h"

#include <windows.h>

#include <memory>
#include <string>

#include "DropDownWindow.h"
#include "Edit.h"
#include "FontHolder.h"
#include "ItemStore.h"
#include "MousePointer.h"
#include "SubclassedControl.h"
#include "SurfaceInput.h"
#include "SkinPair.h"
#include "VSBar.h"
#include "XTimer.h"

namespace albrix {

// The combo styles (vmCMBStyleConst) and text matching (vmCMBMatcheConst).
enum ComboStyle : long { kDropDownCombo = 0, kSimpleCombo = 1, kDropDownList = 2 };
enum ComboMatching : long { kMatchNone = 0, kMatchFill = 1, kMatchShowList = 2 };

class vmComboBox final : public SubclassedControl<_vmComboBox>,
                         private SurfaceEvents,
                         private DropDownWindow::Owner {
  using Base = SubclassedControl<_vmComboBox>;

 public:
  // The events, as the type library numbers them.
  enum EventId : DISPID {
    kScorll = 1,
    kClick,
    kDblClick,
    kKeyDown,
    kKeyPress,
    kKeyUp,
    kMouseDown,
    kMouseMove,
    kMouseUp,
    kMouseLeave,
    kMouseInto,
    kDropDown,
    kSelectedIndexChanged,
    kChange
  };

  vmComboBox();

  // ---- _vmComboBox
  STDMETHODIMP get_BackColor(OLE_COLOR* result) override;
  STDMETHODIMP put_BackColor(OLE_COLOR setting) override;
  STDMETHODIMP get_Enabled(VARIANT_BOOL* result) override;
  STDMETHODIMP put_Enabled(VARIANT_BOOL setting) override;
  STDMETHODIMP get_BorderStyle(vmCMBBorderStyleConst* result) override;
  STDMETHODIMP put_BorderStyle(vmCMBBorderStyleConst setting) override;
  STDMETHODIMP Refresh() override;
  STDMETHODIMP get_ItemData(long Index, long* result) override;
  STDMETHODIMP put_ItemData(long Index, long setting) override;
  STDMETHODIMP get_List(long Index, BSTR* result) override;
  STDMETHODIMP put_List(long Index, BSTR setting) override;
  STDMETHODIMP get_ListCount(long* result) override;
  STDMETHODIMP get_ListIndex(long* result) override;
  STDMETHODIMP put_ListIndex(long setting) override;
  STDMETHODIMP get_NewIndex(long* result) override;
  STDMETHODIMP get_Style(vmCMBStyleConst* result) override;
  STDMETHODIMP put_Style(vmCMBStyleConst setting) override;
  STDMETHODIMP get_SelText(BSTR* result) override;
  STDMETHODIMP put_SelText(BSTR setting) override;
  STDMETHODIMP get_SelLength(long* result) override;
  STDMETHODIMP put_SelLength(long setting) override;
  STDMETHODIMP get_SelStart(long* result) override;
  STDMETHODIMP put_SelStart(long setting) override;
  STDMETHODIMP get_Text(BSTR* result) override;
  STDMETHODIMP put_Text(BSTR setting) override;
  STDMETHODIMP get_Font(IFontDisp** result) override;
  STDMETHODIMP putref_Font(IFontDisp* setting) override;
  STDMETHODIMP get_MousePointer(MousePointerConstants* result) override;
  STDMETHODIMP put_MousePointer(MousePointerConstants setting) override;
  STDMETHODIMP get_MouseIcon(IPictureDisp** result) override;
  STDMETHODIMP putref_MouseIcon(IPictureDisp* setting) override;
  STDMETHODIMP get_DownButtonSkin(IPictureDisp** result) override;
  STDMETHODIMP putref_DownButtonSkin(IPictureDisp* setting) override;
  STDMETHODIMP get_VSSkin(IPictureDisp** result) override;
  STDMETHODIMP putref_VSSkin(IPictureDisp* setting) override;
  STDMETHODIMP get_TextColor(OLE_COLOR* result) override;
  STDMETHODIMP put_TextColor(OLE_COLOR setting) override;
  STDMETHODIMP get_BorderColor(OLE_COLOR* result) override;
  STDMETHODIMP put_BorderColor(OLE_COLOR setting) override;
  STDMETHODIMP get_Sorted(VARIANT_BOOL* result) override;
  STDMETHODIMP put_Sorted(VARIANT_BOOL setting) override;
  STDMETHODIMP get_AutoRefresh(VARIANT_BOOL* result) override;
  STDMETHODIMP put_AutoRefresh(VARIANT_BOOL setting) override;
  STDMETHODIMP get_ShowItemCount(long* result) override;
  STDMETHODIMP put_ShowItemCount(long setting) override;
  STDMETHODIMP AddItem(BSTR* Items, long* Index) override;
  STDMETHODIMP RemoveItem(long Index) override;
  STDMETHODIMP get_MaskColor(OLE_COLOR* result) override;
  STDMETHODIMP put_MaskColor(OLE_COLOR setting) override;
  STDMETHODIMP get_SBTopSize(long* result) override;
  STDMETHODIMP put_SBTopSize(long setting) override;
  STDMETHODIMP get_SBStretchSkin(VARIANT_BOOL* result) override;
  STDMETHODIMP put_SBStretchSkin(VARIANT_BOOL setting) override;
  STDMETHODIMP Clear() override;
  STDMETHODIMP get_HighLightColor(OLE_COLOR* result) override;
  STDMETHODIMP put_HighLightColor(OLE_COLOR setting) override;
  STDMETHODIMP get_HighLightTextColor(OLE_COLOR* result) override;
  STDMETHODIMP put_HighLightTextColor(OLE_COLOR setting) override;
  STDMETHODIMP get_DisabledBackColor(OLE_COLOR* result) override;
  STDMETHODIMP put_DisabledBackColor(OLE_COLOR setting) override;
  STDMETHODIMP get_DisabledBorderColor(OLE_COLOR* result) override;
  STDMETHODIMP put_DisabledBorderColor(OLE_COLOR setting) override;
  STDMETHODIMP get_DisabledTextColor(OLE_COLOR* result) override;
  STDMETHODIMP put_DisabledTextColor(OLE_COLOR setting) override;
  STDMETHODIMP get_Matching(vmCMBMatcheConst* result) override;
  STDMETHODIMP put_Matching(vmCMBMatcheConst setting) override;
  STDMETHODIMP FindItem(BSTR* sItem, VARIANT_BOOL* bExact, long* lIndexStart, long* result) override;
  STDMETHODIMP get_Uniform(VARIANT_BOOL* result) override;
  STDMETHODIMP put_Uniform(VARIANT_BOOL setting) override;
  STDMETHODIMP get_Theme(VARIANT_BOOL* result) override;
  STDMETHODIMP put_Theme(VARIANT_BOOL setting) override;

  // IOleInPlaceActiveObject: Enter and Esc stay with an open list.
  STDMETHODIMP TranslateAccelerator(LPMSG message) override;

 protected:
  ~vmComboBox() override;

 private:
  // ---- vmComboBox.cpp and vmComboBoxItems.cpp: members, persistence, life cycle
  void Defaults();
  void InitProperties() override;
  void ReadProperties(IPropertyBag* bag) override;
  void WriteProperties(IPropertyBag* bag) override;
  void Terminate() override;
  void Resize() override;
  void CreateStore();
  void NewEditor();
  HRESULT PutColour(OLE_COLOR& stored, OLE_COLOR value, const wchar_t* name);
  HRESULT PutFlag(bool& stored, VARIANT_BOOL value, const wchar_t* name);
  HRESULT PutSkin(IPictureDisp* setting, int slot, const wchar_t* name);
  HRESULT SetListIndex(long index);
  void RaiseSelectedIndexChanged(long index);
  IPicture* CurrentSkin(int slot) const;
  bool WindowEnabled() const;
  bool Focused() const;
  std::wstring ItemText(long index) const;
  HFONT FontHandle() const;
  void FontChanged();

  // ---- vmComboBoxPaint.cpp: the closed control
  void RefreshSurface();
  void DrawComboBox(bool live);
  void Paint(HDC dc, const RECT& bounds) override;
  void Compose(HDC target, POINT at, SIZE size, bool live);
  RECT DrawFrame(HDC dc, SIZE size, long state, COLORREF border, COLORREF back, bool focused);
  void DrawFieldText(HDC dc, RECT textRect, bool focused, long state, OLE_COLOR text, OLE_COLOR highlight,
                OLE_COLOR highlightText, OLE_COLOR back);

  // ---- vmComboBoxInput.cpp: messages, mouse, keys and the editor
  LRESULT SubclassHandler(HWND window, UINT message, WPARAM wp, LPARAM lp) override;
  LRESULT WindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp) override;
  void OnCreate(HWND window);
  void OnMouseMove(HWND window);
  void HandleKey(short keyCode, short shift);
  void RouteKeyToEditor(short keyCode, short shift);
  void RedrawEditor();
  void OnEditChange(bool& delText);
  bool InButton(long x, long y) const;
  void SurfaceKeyDown(short& keyCode, short& shift) override;
  void SurfaceKeyPress(short& keyAscii) override;
  void SurfaceKeyUp(short& keyCode, short& shift) override;
  void SurfaceMouseDown(short& button, short& shift, float& x, float& y) override;
  void SurfaceMouseMove(short& button, short& shift, float& x, float& y) override;
  void SurfaceMouseUp(short& button, short& shift, float& x, float& y) override;
  void SurfaceClick() override;
  void SurfaceDblClick() override;

  // ---- vmComboBoxList.cpp: the drop-down list
  bool IsOpen() const { return list_ != nullptr; }
  long ItemHeight() const;
  void ShowDropDown();
  void OpenFromMouse();
  void CaptureToList();
  void CloseDropDown(bool accept);
  void DropList();
  void DrawList(long flags);
  void RefreshList();
  void HotTrackItem(long y, long top);
  void SetAutoScroll(bool on, long step);
  void OnAutoScrollTick();
  void MoveSelection(long delta, bool select);
  RECT ListRowsRect() const;
  RECT ListBarRect() const;
  long ListTop() const;
  void ListMouseDown(short button, long x, long y, long keys) override;
  void ListMouseMove(short button, long x, long y) override;
  void ListMouseUp(short button, long x, long y, bool click) override;

  SkinPair skins_;
  ItemStore store_;
  std::unique_ptr<Edit> edit_;
  FontHolder font_;
  SurfaceInput input_;
  std::unique_ptr<DropDownWindow> list_;
  std::unique_ptr<VSBar> listBar_;
  std::shared_ptr<XTimer> autoScroll_;
  long pressMode_ = 0;     // 0 no press, 1 a press in the list's bar, 2 a press in its rows
  long heardIndex_ = -1;   // the current item the host last heard of while the list is open
  RECT buttonRect_{0, 0, 0, 0};
  bool mouseOutside_ = true;
  bool pressed_ = false;

  OLE_COLOR backColor_ = 0xFAFAFA;
  bool enabled_ = true;  // the window's state while there is no window
  long borderStyle_ = 1;
  long style_ = kDropDownCombo;
  SurfacePointer pointer_;
  OLE_COLOR textColor_ = 0;
  OLE_COLOR borderColor_ = 0x585858;
  bool sorted_ = false;
  bool autoRefresh_ = true;
  long showItemCount_ = 10;
  OLE_COLOR maskColor_ = 0xFF00FF;
  long sbTopSize_ = 3;
  bool sbStretchSkin_ = true;
  OLE_COLOR highLightColor_ = 0xF5E3BA;
  OLE_COLOR highLightTextColor_ = 0;
  OLE_COLOR disabledBackColor_ = 0xF0F0F0;
  OLE_COLOR disabledBorderColor_ = 0x8A8A8A;
  OLE_COLOR disabledTextColor_ = 0xA6A6A6;
  long matching_ = kMatchNone;
  bool theme_ = false;
};

}  // namespace albrix

/*
 * Implements the list box's automation object: the properties, the item and selection methods, the
 * skins and persistence. Each entry point runs its body through Guarded and returns an HRESULT.
 * The items live in store_, an ItemStore created under a message-only parent. The scroll bar is a
 * VSBar held in engine_, whose Change and Scroll callbacks both come to OnEngineEvent to set
 * topIndex_, repaint and raise Scroll. Setters store the value, report PropertyChanged, and then
 * call LayoutPass, PaintList or both, depending on the property and on autoRefresh_. Creation and
 * ReadProperties follow the same order: values, font, skins, a new engine, the store, layout, and
 * when reading, the items last.
 */
#include "vmListBox.h"

#include <olectl.h>

#include <algorithm>

#include "BstrText.h"
#include "ComGuard.h"
#include "ErrorText.h"
#include "MousePointer.h"
#include "SkinPicture.h"
#include "frmAbout.h"

namespace albrix {
namespace {

// The error source given to RaiseError and InvalidPropertyValue. ListBoxTesting.h declares the
// same text.
const wchar_t kSource[] = L"Korrin控件组 - 列表框";
constexpr int kVSSkin = 0;        // slot and bitmap resource 101
constexpr int kCheckBoxSkin = 1;  // slot and bitmap resource 102

// Converts to the automation boolean: true becomes VARIANT_TRUE (-1), not 1.
VARIANT_BOOL Bool(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

}  // namespace

// The members are built before the body runs. skins_ receives the two default bitmap resources and
// calls SharedSkinReplaced when a slot changes. InitProperties can therefore rely on skins_, font_
// and input_ already existing.
vmListBox::vmListBox()
    : Base(ThisLibrary().classes[0], SIZE{120, 100}),
      skins_({101, L"VSSkin"}, {102, L"CheckBoxSkin"}, [this](int slot) { SharedSkinReplaced(slot); }),
      font_([this] {
        // A change to the font object itself relays out the rows and repaints them, the same as
        // putref_Font does.
        LayoutPass();
        PaintList(7);
      }),
      input_(*this) {
  // Whole from creation: an object a script creates gets no InitNew or Load.
  InitProperties();
}

vmListBox::~vmListBox() = default;

// ---- properties

STDMETHODIMP vmListBox::get_hwnd(long* result) {
  return Guarded([&]() -> HRESULT {
    // With no window, the handle is null, so the result is 0.
    return Give(result, static_cast<long>(reinterpret_cast<LONG_PTR>(Window())));
  });
}

STDMETHODIMP vmListBox::get_BackColor(OLE_COLOR* result) {
  return Guarded([&]() -> HRESULT { return Give(result, backColor_); });
}
STDMETHODIMP vmListBox::put_BackColor(OLE_COLOR setting) {
  return Guarded([&]() -> HRESULT { return PutColour(backColor_, setting, L"BackColor", true); });
}

STDMETHODIMP vmListBox::get_Enabled(VARIANT_BOOL* result) {
  // At run time with a window this reports the window's own enable state. Otherwise it reports the
  // stored flag.
  return Guarded([&]() -> HRESULT { return Give(result, Bool(WindowEnabled())); });
}
STDMETHODIMP vmListBox::put_Enabled(VARIANT_BOOL setting) {
  return Guarded([&]() -> HRESULT {
    // enabled_ is stored in every case, so design mode and windowless painting read it through
    // WindowEnabled.
    enabled_ = setting != VARIANT_FALSE;
    // At run time the window's enable message repaints.
    if (Window() && UserMode())
      EnableWindow(Window(), enabled_);
    else
      PaintList(7);
    PropertyChanged(L"Enabled");
    return S_OK;
  });
}

STDMETHODIMP vmListBox::get_MousePointer(MousePointerConstants* result) {
  return Guarded([&]() -> HRESULT {
    return Give(result, static_cast<MousePointerConstants>(mousePointer_));
  });
}
STDMETHODIMP vmListBox::put_MousePointer(MousePointerConstants setting) {
  return Guarded([&]() -> HRESULT {
    // An invalid pointer value is rejected before anything is stored.
    if (!ValidMousePointer(setting)) return InvalidPropertyValue(kSource);
    mousePointer_ = setting;
    PropertyChanged(L"MousePointer");
    return S_OK;
  });
}

STDMETHODIMP vmListBox::get_MouseIcon(IPictureDisp** result) {
  return Guarded([&]() -> HRESULT { return GivePicture(mouseIcon_.get(), result); });
}
STDMETHODIMP vmListBox::putref_MouseIcon(IPictureDisp* setting) {
  return Guarded([&]() -> HRESULT {
    ComRef<IPicture> icon;
    // If the object does not give IPicture, or the setting is null, icon stays empty and the mouse
    // icon is cleared.
    if (setting) setting->QueryInterface(IID_IPicture, icon.put_void());
    mouseIcon_ = icon;
    PropertyChanged(L"MouseIcon");
    return S_OK;
  });
}

STDMETHODIMP vmListBox::get_Font(IFontDisp** result) {
  return Guarded([&]() -> HRESULT { return font_.Give(result); });
}
STDMETHODIMP vmListBox::putref_Font(IFontDisp* setting) {
  return Guarded([&]() -> HRESULT {
    // A failed font change returns before PropertyChanged, and the layout is left unchanged.
    const HRESULT hr = font_.Put(setting);
    if (FAILED(hr)) return hr;
    PropertyChanged(L"Font");
    LayoutPass();
    PaintList(7);
    return S_OK;
  });
}

STDMETHODIMP vmListBox::Refresh() {
  return Guarded([&]() -> HRESULT {
    // With a window, the whole client area is invalidated without erasing and painted at once.
    // Without a window, the base class's refresh is used.
    if (HWND window = Window()) {
      InvalidateRect(window, nullptr, FALSE);
      UpdateWindow(window);
    } else {
      UserControl::Refresh();
    }
    return S_OK;
  });
}

// ---- items

HRESULT vmListBox::ItemError(long number) const { return RaiseError(number); }

STDMETHODIMP vmListBox::AddItem(BSTR* Items, long* Index) {
  return Guarded([&]() -> HRESULT {
    if (!Items) return E_POINTER;
    // A missing Index pointer means -1. A non-zero code from the store is raised through
    // ItemError. After adding, ClampTopIndex lets the scroll range grow with the count.
    if (const long error = store_.AddItem(ToText(*Items), Index ? *Index : -1)) return ItemError(error);
    PropertyChanged(L"List");
    ClampTopIndex();
    if (autoRefresh_) PaintList(7);
    return S_OK;
  });
}

STDMETHODIMP vmListBox::RemoveItem(long Index) {
  return Guarded([&]() -> HRESULT {
    // After the count shrinks, ClampTopIndex pulls the first row back so no empty rows show at the
    // end.
    if (const long error = store_.RemoveItem(Index)) return ItemError(error);
    ClampTopIndex();
    if (autoRefresh_) PaintList(7);
    return S_OK;
  });
}

STDMETHODIMP vmListBox::Clear() {
  return Guarded([&]() -> HRESULT {
    store_.Clear();
    ClampTopIndex();
    if (autoRefresh_) PaintList(7);
    return S_OK;
  });
}

STDMETHODIMP vmListBox::get_List(long Index, BSTR* result) {
  return Guarded([&]() -> HRESULT {
    if (!result) return E_POINTER;
    std::wstring text;
    if (const long error = store_.GetList(Index, text)) return ItemError(error);
    return GiveText(text, result);
  });
}
STDMETHODIMP vmListBox::put_List(long Index, BSTR setting) {
  return Guarded([&]() -> HRESULT {
    // Replacing an item's text does not change the count, but it can move the item when the store
    // sorts, so the scroll position is rechecked.
    if (const long error = store_.PutList(Index, ToText(setting))) return ItemError(error);
    ClampTopIndex();
    if (autoRefresh_) PaintList(7);
    return S_OK;
  });
}

STDMETHODIMP vmListBox::get_ListCount(long* result) {
  return Guarded([&]() -> HRESULT { return Give(result, store_.ListCount()); });
}
STDMETHODIMP vmListBox::get_NewIndex(long* result) {
  return Guarded([&]() -> HRESULT { return Give(result, store_.NewIndex()); });
}

STDMETHODIMP vmListBox::get_Text(BSTR* result) {
  return Guarded([&]() -> HRESULT {
    std::wstring text;
    // With no caret, or if the store refuses the index, the result is an empty string rather than
    // an error.
    const long index = store_.Caret();
    if (index >= 0) store_.GetList(index, text);
    return GiveText(text, result);
  });
}

STDMETHODIMP vmListBox::get_ItemData(long Index, long* result) {
  return Guarded([&]() -> HRESULT {
    if (!result) return E_POINTER;
    if (const long error = store_.GetItemData(Index, *result)) return ItemError(error);
    return S_OK;
  });
}
STDMETHODIMP vmListBox::put_ItemData(long Index, long setting) {
  return Guarded([&]() -> HRESULT {
    if (const long error = store_.PutItemData(Index, setting)) return ItemError(error);
    PropertyChanged(L"ItemData");
    return S_OK;
  });
}

STDMETHODIMP vmListBox::FindItem(BSTR* sItem, VARIANT_BOOL* bExact, long* lIndexStart, long* result) {
  return Guarded([&]() -> HRESULT {
    if (!sItem || !bExact || !result) return E_POINTER;
    *result = store_.FindItem(ToText(*sItem), *bExact != VARIANT_FALSE, lIndexStart ? *lIndexStart : -1);
    return S_OK;
  });
}

// ---- scrolling and selection

STDMETHODIMP vmListBox::get_TopIndex(long* result) {
  return Guarded([&]() -> HRESULT { return Give(result, topIndex_); });
}
STDMETHODIMP vmListBox::put_TopIndex(long setting) {
  return Guarded([&]() -> HRESULT {
    // While the bar is disabled, for example because all the items fit, the request is ignored and
    // TopIndex keeps its value without an error.
    if (!engine_->Enabled()) return S_OK;
    engine_->SetValue(setting);
    PropertyChanged(L"TopIndex");
    return S_OK;
  });
}

// Brings an item into view: one below the rows becomes the last fully visible row; one
// above them becomes the top row (topWhenAbove) or the last row of the page that ends there.
// An item in view repaints the rows. The engine clamps, and its events repaint.
void vmListBox::BringIntoView(long index, bool topWhenAbove) {
  // Example with LargeChange 5, so six rows show, and topIndex_ 10, so rows 10 to 15 show. Index
  // 17 is past 15, so the value becomes 12 and rows 12 to 17 show. Index 8 gives 8 when
  // topWhenAbove is set, and otherwise 3, showing rows 3 to 8.
  const long largeChange = engine_->LargeChange();
  if (index > topIndex_ + largeChange)
    engine_->SetValue(index - largeChange);
  else if (index < topIndex_)
    engine_->SetValue(topWhenAbove ? index : index - largeChange);
  else if (autoRefresh_)
    PaintList(7);
}

// Keeps the first row inside the list when the count or the visible rows change, so a
// list cleared after scrolling and filled again does not show empty rows.
void vmListBox::ClampTopIndex() {
  // Example with 30 items and LargeChange 5: highest is 30 - 5 - 1 = 24. The maximum is set only
  // when there are more items than the rows shown (count - 1 > LargeChange). With 3 items, highest
  // is max(0, -3) = 0, and any scrolled position returns to 0.
  const long largeChange = engine_->LargeChange();
  const long count = store_.ListCount();
  const long highest = std::max(0L, count - largeChange - 1);
  if (count - 1 > largeChange) engine_->SetMax(highest);
  if (topIndex_ > highest) engine_->SetValue(highest);  // its event takes the new first row
}

STDMETHODIMP vmListBox::get_ListIndex(long* result) {
  return Guarded([&]() -> HRESULT { return Give(result, store_.Caret()); });
}
STDMETHODIMP vmListBox::put_ListIndex(long setting) {
  return Guarded([&]() -> HRESULT {
    // Judged here: the platform list box refuses a bad index without a last-error code.
    if (setting < -1 || setting >= store_.ListCount()) return RaiseError(380);
    // Stand style keeps one selection, so setting the index selects the item, and -1 also clears
    // the caret. The other styles only move the caret and keep their checks or selections. There,
    // -1 first deselects every item.
    if (style_ == kStyleStand) {
      store_.SetCurSel(setting);
      if (setting == -1) store_.SetCaret(-1);
    } else {
      if (setting == -1) store_.SetSel(false, -1);
      store_.SetCaret(setting);
    }
    // The row is scrolled into view only while AutoRefresh is on. With a value above the rows, it
    // becomes the top row.
    if (autoRefresh_) BringIntoView(setting, true);
    // AutoClick raises ItemClick with the new index, but never for -1.
    if (setting != -1 && autoClick_) RaiseEvent(kItemClick, setting);
    return S_OK;
  });
}

STDMETHODIMP vmListBox::get_SelCount(long* result) {
  return Guarded([&]() -> HRESULT {
    // Stand style counts 1 when an item is selected and 0 otherwise. The other styles ask the
    // store for the count.
    return Give(result, style_ == kStyleStand ? (store_.CurSel() != -1 ? 1L : 0L) : store_.SelCount());
  });
}

STDMETHODIMP vmListBox::get_Selected(long Index, VARIANT_BOOL* result) {
  return Guarded([&]() -> HRESULT {
    if (!result) return E_POINTER;
    // Error 381 is raised for an index outside the list.
    if (!store_.Contains(Index)) return ItemError(381);
    *result = Bool(store_.IsSelected(Index));
    return S_OK;
  });
}

STDMETHODIMP vmListBox::put_Selected(long Index, VARIANT_BOOL setting) {
  return Guarded([&]() -> HRESULT {
    const bool selected = setting != VARIANT_FALSE;
    // Outside Stand style, Index -1 is allowed and applies the setting to every item.
    // BringIntoView then asks for a position above the rows, which the engine clamps.
    if (style_ != kStyleStand) {
      if (Index != -1 && !store_.Contains(Index)) return ItemError(381);
      store_.SetSel(selected, Index);
      BringIntoView(Index, false);
      return S_OK;
    }
    if (!store_.Contains(Index)) return ItemError(381);
    // In Stand style, deselecting clears the selection and the caret only when that item is the
    // selected one. Any other item is a no-op.
    if (!selected) {
      if (store_.IsSelected(Index)) {
        store_.SetCurSel(-1);
        store_.SetCaret(-1);
      }
      return S_OK;
    }
    // Selecting in Stand style replaces the single selection.
    store_.SetCurSel(Index);
    BringIntoView(Index, false);
    return S_OK;
  });
}

STDMETHODIMP vmListBox::GetSelected(SAFEARRAY** result) {
  return Guarded([&]() -> HRESULT {
    if (!result) return E_POINTER;
    // In Stand style the one element is the selected item's index.
    const std::vector<long> items = store_.SelectedItems();
    // The array is zero-based. With nothing selected it has zero elements but is still returned,
    // so callers never get a null array on success.
    SAFEARRAY* array = SafeArrayCreateVector(VT_I4, 0, static_cast<ULONG>(items.size()));
    if (!array) return E_OUTOFMEMORY;
    for (LONG i = 0; i < static_cast<LONG>(items.size()); ++i) {
      long value = items[static_cast<size_t>(i)];
      SafeArrayPutElement(array, &i, &value);
    }
    *result = array;
    return S_OK;
  });
}

// Both engine events come here with the bar's new value, which becomes the first row. The list
// repaints only under AutoRefresh, and the Scroll event is raised in every case.
void vmListBox::OnEngineEvent(long& value) {
  topIndex_ = value;
  if (autoRefresh_) PaintList(2);
  RaiseEvent(kScroll);
}

// ---- appearance

HRESULT vmListBox::PutColour(OLE_COLOR& stored, OLE_COLOR value, const wchar_t* name, bool repaint) {
  // The colour is stored and reported. It repaints only when the caller asks and AutoRefresh is
  // on. The disabled colours ask only while the control shows as disabled, and the highlight
  // colours never ask.
  stored = value;
  PropertyChanged(name);
  if (repaint && autoRefresh_) PaintList(7);
  return S_OK;
}

// This only stores and reports. Each caller decides what follows, such as layout, an engine
// setting or a repaint.
HRESULT vmListBox::PutFlag(bool& stored, VARIANT_BOOL value, const wchar_t* name) {
  stored = value != VARIANT_FALSE;
  PropertyChanged(name);
  return S_OK;
}

STDMETHODIMP vmListBox::get_HighLightColor(OLE_COLOR* result) {
  return Guarded([&]() -> HRESULT { return Give(result, highLightColor_); });
}
STDMETHODIMP vmListBox::put_HighLightColor(OLE_COLOR setting) {
  return Guarded([&]() -> HRESULT {
    return PutColour(highLightColor_, setting, L"HighLightColor", false);
  });
}
STDMETHODIMP vmListBox::get_HighLightTextColor(OLE_COLOR* result) {
  return Guarded([&]() -> HRESULT { return Give(result, highLightTextColor_); });
}
STDMETHODIMP vmListBox::put_HighLightTextColor(OLE_COLOR setting) {
  return Guarded([&]() -> HRESULT {
    return PutColour(highLightTextColor_, setting, L"HighLightTextColor", false);
  });
}
STDMETHODIMP vmListBox::get_TextColor(OLE_COLOR* result) {
  return Guarded([&]() -> HRESULT { return Give(result, textColor_); });
}
STDMETHODIMP vmListBox::put_TextColor(OLE_COLOR setting) {
  return Guarded([&]() -> HRESULT { return PutColour(textColor_, setting, L"TextColor", true); });
}
STDMETHODIMP vmListBox::get_DisabledTextColor(OLE_COLOR* result) {
  return Guarded([&]() -> HRESULT { return Give(result, disabledTextColor_); });
}
STDMETHODIMP vmListBox::put_DisabledTextColor(OLE_COLOR setting) {
  return Guarded([&]() -> HRESULT {
    return PutColour(disabledTextColor_, setting, L"DisabledTextColor", !WindowEnabled());
  });
}
STDMETHODIMP vmListBox::get_BorderColor(OLE_COLOR* result) {
  return Guarded([&]() -> HRESULT { return Give(result, borderColor_); });
}
STDMETHODIMP vmListBox::put_BorderColor(OLE_COLOR setting) {
  return Guarded([&]() -> HRESULT {
    return PutColour(borderColor_, setting, L"BorderColor", true);
  });
}
STDMETHODIMP vmListBox::get_DisabledBorderColor(OLE_COLOR* result) {
  return Guarded([&]() -> HRESULT { return Give(result, disabledBorderColor_); });
}
STDMETHODIMP vmListBox::put_DisabledBorderColor(OLE_COLOR setting) {
  return Guarded([&]() -> HRESULT {
    return PutColour(disabledBorderColor_, setting, L"DisabledBorderColor", !WindowEnabled());
  });
}
STDMETHODIMP vmListBox::get_DisabledBackColor(OLE_COLOR* result) {
  return Guarded([&]() -> HRESULT { return Give(result, disabledBackColor_); });
}
STDMETHODIMP vmListBox::put_DisabledBackColor(OLE_COLOR setting) {
  return Guarded([&]() -> HRESULT {
    return PutColour(disabledBackColor_, setting, L"DisabledBackColor", !WindowEnabled());
  });
}
STDMETHODIMP vmListBox::get_MaskColor(OLE_COLOR* result) {
  return Guarded([&]() -> HRESULT { return Give(result, maskColor_); });
}
STDMETHODIMP vmListBox::put_MaskColor(OLE_COLOR setting) {
  return Guarded([&]() -> HRESULT {
    // The engine receives the mask colour too, so the bar's skin and the list use the same colour.
    engine_->SetMaskColor(setting);
    return PutColour(maskColor_, setting, L"MaskColor", true);
  });
}

STDMETHODIMP vmListBox::get_FocusStyle(vmLBFocusStyleConst* result) {
  return Guarded([&]() -> HRESULT { return Give(result, focusStyle_); });
}
STDMETHODIMP vmListBox::put_FocusStyle(vmLBFocusStyleConst setting) {
  return Guarded([&]() -> HRESULT {
    // Any value is kept; one outside the enumeration draws no focus mark.
    focusStyle_ = setting;
    PropertyChanged(L"FocusStyle");
    return S_OK;
  });
}

STDMETHODIMP vmListBox::get_IntegralHeight(VARIANT_BOOL* result) {
  return Guarded([&]() -> HRESULT { return Give(result, Bool(integralHeight_)); });
}
STDMETHODIMP vmListBox::put_IntegralHeight(VARIANT_BOOL setting) {
  return Guarded([&]() -> HRESULT {
    // LayoutPass recomputes the size. Example: a height of 100 with 14-pixel rows leaves 94 pixels
    // inside the 6-pixel frame, and 94 % 14 = 10, so the control becomes 90 high.
    PutFlag(integralHeight_, setting, L"IntegralHeight");
    LayoutPass();
    return S_OK;
  });
}

STDMETHODIMP vmListBox::get_Style(vmLBStyleConst* result) {
  return Guarded([&]() -> HRESULT { return Give(result, style_); });
}
STDMETHODIMP vmListBox::put_Style(vmLBStyleConst setting) {
  return Guarded([&]() -> HRESULT {
    // Values outside Stand to MultipleSelect are refused. An unchanged style returns before the
    // store is rebuilt.
    if (setting < kStyleStand || setting > kStyleMultipleSelect) return InvalidPropertyValue(kSource);
    if (setting == style_) return S_OK;
    style_ = setting;
    PropertyChanged(L"Style");
    // The store's flags come from style_ and sorted_, so it must be rebuilt after the new value is
    // stored. The layout follows, because rows in Check style are at least as tall as the check
    // cell.
    RebuildStore();
    LayoutPass();
    PaintList(7);
    return S_OK;
  });
}

STDMETHODIMP vmListBox::get_Sorted(VARIANT_BOOL* result) {
  return Guarded([&]() -> HRESULT { return Give(result, Bool(sorted_)); });
}
STDMETHODIMP vmListBox::put_Sorted(VARIANT_BOOL setting) {
  return Guarded([&]() -> HRESULT {
    const bool sorted = setting != VARIANT_FALSE;
    // An unchanged value returns early, so the items are not rebuilt for nothing.
    if (sorted == sorted_) return S_OK;
    sorted_ = sorted;
    PropertyChanged(L"Sorted");
    RebuildStore();
    PaintList(7);
    return S_OK;
  });
}

STDMETHODIMP vmListBox::get_SBTopSize(long* result) {
  return Guarded([&]() -> HRESULT { return Give(result, sbTopSize_); });
}
STDMETHODIMP vmListBox::put_SBTopSize(long setting) {
  return Guarded([&]() -> HRESULT {
    // The value goes to the bar engine, which uses it for the ends of the bar's skin.
    sbTopSize_ = setting;
    PropertyChanged(L"SBTopSize");
    engine_->SetBarCopySize(setting);
    if (autoRefresh_) PaintList(7);
    return S_OK;
  });
}

STDMETHODIMP vmListBox::get_SBStretchSkin(VARIANT_BOOL* result) {
  return Guarded([&]() -> HRESULT { return Give(result, Bool(sbStretchSkin_)); });
}
STDMETHODIMP vmListBox::put_SBStretchSkin(VARIANT_BOOL setting) {
  return Guarded([&]() -> HRESULT {
    PutFlag(sbStretchSkin_, setting, L"SBStretchSkin");
    engine_->SetStretchSkin(sbStretchSkin_);
    if (autoRefresh_) PaintList(7);
    return S_OK;
  });
}

STDMETHODIMP vmListBox::get_AutoRefresh(VARIANT_BOOL* result) {
  return Guarded([&]() -> HRESULT { return Give(result, Bool(autoRefresh_)); });
}
STDMETHODIMP vmListBox::put_AutoRefresh(VARIANT_BOOL setting) {
  return Guarded([&]() -> HRESULT {
    PutFlag(autoRefresh_, setting, L"AutoRefresh");
    // The engine follows AutoRefresh too. Turning it back on repaints once, so changes made while
    // it was off become visible.
    engine_->SetRepaint(autoRefresh_);
    if (autoRefresh_) PaintList(7);
    return S_OK;
  });
}

STDMETHODIMP vmListBox::ShowAboutBox() { return frmAbout::ShowForControl(Window()); }

STDMETHODIMP vmListBox::get_ItemSpace(long* result) {
  return Guarded([&]() -> HRESULT { return Give(result, itemSpace_); });
}
STDMETHODIMP vmListBox::put_ItemSpace(long setting) {
  return Guarded([&]() -> HRESULT {
    // The spacing must be between 2 and the height inside the frame. For a control 40 high, that
    // range is 2 to 34. Out-of-range values raise 2049 and change nothing.
    if (setting < 2 || setting > PixelSize().cy - 6) return RaiseError(2049, kSource, L"指定的值已超出有效范围!");
    itemSpace_ = setting;
    PropertyChanged(L"ItemSpace");
    LayoutPass();
    PaintList(7);
    return S_OK;
  });
}

STDMETHODIMP vmListBox::get_AutoClick(VARIANT_BOOL* result) {
  return Guarded([&]() -> HRESULT { return Give(result, Bool(autoClick_)); });
}
STDMETHODIMP vmListBox::put_AutoClick(VARIANT_BOOL setting) {
  return Guarded([&]() -> HRESULT { return PutFlag(autoClick_, setting, L"AutoClick"); });
}
STDMETHODIMP vmListBox::get_GetHoverItem(VARIANT_BOOL* result) {
  return Guarded([&]() -> HRESULT { return Give(result, Bool(getHoverItem_)); });
}
STDMETHODIMP vmListBox::put_GetHoverItem(VARIANT_BOOL setting) {
  return Guarded([&]() -> HRESULT {
    return PutFlag(getHoverItem_, setting, L"GetHoverItem");
  });
}

STDMETHODIMP vmListBox::get_Theme(VARIANT_BOOL* result) {
  return Guarded([&]() -> HRESULT { return Give(result, Bool(theme_)); });
}
STDMETHODIMP vmListBox::put_Theme(VARIANT_BOOL setting) {
  // The new value relays out and repaints through this callback.
  return StoreFlagChange(theme_, setting, L"Theme", [&] {
    LayoutPass();
    PaintList(7);
  });
}

// ---- skins

IPicture* vmListBox::CurrentSkin(int slot) const { return skins_.Current(slot); }

// A picture the skins refuse raises 2048 and leaves the old skin in place. On success the layout
// is redone, and the caller decides whether to repaint.
HRESULT vmListBox::PutSkin(IPictureDisp* setting, int slot, const wchar_t* name) {
  if (!skins_.Put(setting, slot)) return RaiseError(2048, kSource, L"不支持的图片格式!");
  PropertyChanged(name);
  LayoutPass();
  return S_OK;
}

STDMETHODIMP vmListBox::get_VSSkin(IPictureDisp** result) {
  return Guarded([&]() -> HRESULT { return GivePicture(CurrentSkin(kVSSkin), result); });
}
STDMETHODIMP vmListBox::putref_VSSkin(IPictureDisp* setting) {
  return Guarded([&]() -> HRESULT {
    return PutSkin(setting, kVSSkin, L"VSSkin");
  });
}

STDMETHODIMP vmListBox::get_CheckBoxSkin(IPictureDisp** result) {
  return Guarded([&]() -> HRESULT {
    return GivePicture(CurrentSkin(kCheckBoxSkin), result);
  });
}
STDMETHODIMP vmListBox::putref_CheckBoxSkin(IPictureDisp* setting) {
  return Guarded([&]() -> HRESULT {
    // Outside Check style, the setting is ignored and nothing is stored or reported.
    if (style_ != kStyleCheck) return S_OK;
    const HRESULT hr = PutSkin(setting, kCheckBoxSkin, L"CheckBoxSkin");
    if (SUCCEEDED(hr)) PaintList(7);
    return hr;
  });
}

void vmListBox::SharedSkinReplaced(int slot) {
  // skins_ calls this when a shared skin changes. The bar receives the new bitmap only while Theme
  // is off. The window is always invalidated without erasing.
  if (slot == kVSSkin && !theme_) engine_->SetSkinHandle(BitmapOf(CurrentSkin(kVSSkin)));
  if (Window()) InvalidateRect(Window(), nullptr, FALSE);
}

STDMETHODIMP vmListBox::get_Uniform(VARIANT_BOOL* result) {
  return Guarded([&]() -> HRESULT { return Give(result, Bool(skins_.Uniform())); });
}
STDMETHODIMP vmListBox::put_Uniform(VARIANT_BOOL setting) {
  // The bar's bitmap is pushed again after the switch, because the current skin in its slot can
  // change with Uniform.
  return StoreUniform(skins_, setting, theme_, kSource, [&] {
    engine_->SetSkinHandle(BitmapOf(CurrentSkin(kVSSkin)));
    LayoutPass();
    PaintList(7);
  });
}

// ---- creation, persistence and termination

void vmListBox::Defaults() {
  // These defaults must stay equal to the ones in ReadProperties and WriteProperties. Otherwise a
  // value left out when saving would read back differently. Colours are OLE_COLOR in BGR order:
  // 0xF5E3BA draws as RGB(0xBA, 0xE3, 0xF5).
  backColor_ = 0xFAFAFA;
  enabled_ = true;
  mousePointer_ = 0;
  mouseIcon_.reset();
  highLightColor_ = 0xF5E3BA;
  highLightTextColor_ = 0;
  textColor_ = 0;
  disabledTextColor_ = 0xA6A6A6;
  borderColor_ = 0x585858;
  focusStyle_ = 0;
  integralHeight_ = false;
  style_ = kStyleStand;
  disabledBorderColor_ = 0x8A8A8A;
  disabledBackColor_ = 0xF0F0F0;
  sorted_ = false;
  maskColor_ = 0xFF00FF;
  sbTopSize_ = 3;
  sbStretchSkin_ = false;
  autoRefresh_ = true;
  itemSpace_ = 2;
  autoClick_ = true;
  getHoverItem_ = false;
  theme_ = false;
}

// A new engine with the control's settings.
void vmListBox::SettingsPush() {
  // Every call replaces the engine and resets topIndex_ to 0. Both of its events are wired to
  // OnEngineEvent, and it receives the current skin, so skins_ must be set up before this runs.
  engine_ = std::make_unique<VSBar>();
  engine_->SetOwner(static_cast<IOleObject*>(this));
  engine_->Change = [this](long& value) { OnEngineEvent(value); };
  engine_->Scroll = [this](long& value) { OnEngineEvent(value); };
  engine_->SetMaskColor(maskColor_);
  engine_->SetSkinHandle(BitmapOf(CurrentSkin(kVSSkin)));
  engine_->SetBarCopySize(sbTopSize_);
  engine_->SetStretchSkin(sbStretchSkin_);
  engine_->SetRepaint(autoRefresh_);
  // Before the host shows the window, this handle is null.
  engine_->SetHwnd(Window());
  topIndex_ = 0;
}

// The store lives as long as the control, not its window: it starts before the host shows
// the window, under a message-only parent.
void vmListBox::CreateStore() { store_.Renew(HWND_MESSAGE, ItemStore::Flags{sorted_, style_ != kStyleStand}); }

// Rebuild runs with the current flags. Callers ignore whether it succeeded.
bool vmListBox::RebuildStore() {
  return store_.Rebuild(HWND_MESSAGE, ItemStore::Flags{sorted_, style_ != kStyleStand});
}

void vmListBox::InitProperties() {
  // Defaults come first, because SettingsPush and CreateStore read them. The skins are set up
  // before SettingsPush takes the bar's bitmap. LayoutPass runs once the engine and store exist.
  Defaults();
  font_.SetCopyOf(AmbientFont().get());
  skins_.InitNew();
  SettingsPush();
  CreateStore();
  LayoutPass();
}

void vmListBox::ReadProperties(IPropertyBag* bag) {
  // The skins held so far are dropped before the bag's ones are read.
  skins_.Drop();
  ComRef<IFont> font = FontHolder::Read(bag, L"Font");
  if (font)
    font_.Set(font.get());
  else
    font_.SetCopyOf(AmbientFont().get());
  mouseIcon_ = ReadPicture(bag, L"MouseIcon");
  backColor_ = static_cast<OLE_COLOR>(ReadLong(bag, L"BackColor", 0xFAFAFA));
  enabled_ = ReadBool(bag, L"Enabled", true);
  // Only at run time does the window's own state follow the saved value.
  if (Window() && UserMode()) EnableWindow(Window(), enabled_);
  mousePointer_ = ReadLong(bag, L"MousePointer", 0);
  highLightColor_ = static_cast<OLE_COLOR>(ReadLong(bag, L"HighLightColor", 0xF5E3BA));
  highLightTextColor_ = static_cast<OLE_COLOR>(ReadLong(bag, L"HighLightTextColor", 0));
  textColor_ = static_cast<OLE_COLOR>(ReadLong(bag, L"TextColor", 0));
  disabledTextColor_ = static_cast<OLE_COLOR>(ReadLong(bag, L"DisabledTextColor", 0xA6A6A6));
  borderColor_ = static_cast<OLE_COLOR>(ReadLong(bag, L"BorderColor", 0x585858));
  focusStyle_ = ReadLong(bag, L"FocusStyle", 0);
  integralHeight_ = ReadBool(bag, L"IntegralHeight", false);
  // A saved style out of range is clamped to the nearest style: 5 reads as MultipleSelect (2).
  style_ = std::clamp(ReadLong(bag, L"Style", kStyleStand), static_cast<long>(kStyleStand),
                      static_cast<long>(kStyleMultipleSelect));
  // Uniform is read here but applied only when skins_.Read runs after the colours.
  const bool uniform = ReadBool(bag, L"Uniform", true);
  disabledBorderColor_ = static_cast<OLE_COLOR>(ReadLong(bag, L"DisabledBorderColor", 0x8A8A8A));
  disabledBackColor_ = static_cast<OLE_COLOR>(ReadLong(bag, L"DisabledBackColor", 0xF0F0F0));
  sorted_ = ReadBool(bag, L"Sorted", false);
  maskColor_ = static_cast<OLE_COLOR>(ReadLong(bag, L"MaskColor", 0xFF00FF));
  sbTopSize_ = ReadLong(bag, L"SBTopSize", 3);
  sbStretchSkin_ = ReadBool(bag, L"SBStretchSkin", false);
  autoRefresh_ = ReadBool(bag, L"AutoRefresh", true);
  itemSpace_ = ReadLong(bag, L"ItemSpace", 2);
  autoClick_ = ReadBool(bag, L"AutoClick", true);
  getHoverItem_ = ReadBool(bag, L"GetHoverItem", false);
  theme_ = ReadBool(bag, L"Theme", false);
  skins_.Read(bag, uniform);

  SettingsPush();
  CreateStore();
  LayoutPass();
  // The items are loaded after CreateStore renews the store. An unreadable item list throws
  // DamagedBag instead of leaving a partial list.
  const bool itemsRead = store_.Load(bag);  // the items come after every other key
  if (!itemsRead) throw ItemStore::DamagedBag();
}

void vmListBox::WriteProperties(IPropertyBag* bag) {
  // Values equal to their defaults are left out; the skins are always saved.
  IFont* font = font_.Font();
  const ComRef<IFont> ambient = AmbientFont();
  // The font is saved only when it looks different from the host's ambient font. A control without
  // a saved font takes a copy of the ambient one when read back.
  if (font && !(ambient && FontHolder::SameLook(font, ambient.get()))) FontHolder::Write(bag, L"Font", font);
  if (mouseIcon_) WritePicture(bag, L"MouseIcon", mouseIcon_.get());
  WriteIf(bag, L"BackColor", static_cast<long>(backColor_), 0xFAFAFA);
  // This saves the state the window shows at run time, and the stored flag otherwise.
  WriteIf(bag, L"Enabled", WindowEnabled(), true);
  WriteIf(bag, L"MousePointer", mousePointer_, 0);
  WriteIf(bag, L"HighLightColor", static_cast<long>(highLightColor_), 0xF5E3BA);
  WriteIf(bag, L"HighLightTextColor", static_cast<long>(highLightTextColor_), 0);
  WriteIf(bag, L"TextColor", static_cast<long>(textColor_), 0);
  WriteIf(bag, L"DisabledTextColor", static_cast<long>(disabledTextColor_), 0xA6A6A6);
  WriteIf(bag, L"BorderColor", static_cast<long>(borderColor_), 0x585858);
  skins_.Write(bag, kVSSkin);
  WriteIf(bag, L"FocusStyle", focusStyle_, 0);
  WriteIf(bag, L"IntegralHeight", integralHeight_, false);
  WriteIf(bag, L"Style", style_, kStyleStand);
  WriteIf(bag, L"Uniform", skins_.Uniform(), true);
  WriteIf(bag, L"DisabledBorderColor", static_cast<long>(disabledBorderColor_), 0x8A8A8A);
  WriteIf(bag, L"DisabledBackColor", static_cast<long>(disabledBackColor_), 0xF0F0F0);
  WriteIf(bag, L"Sorted", sorted_, false);
  WriteIf(bag, L"MaskColor", static_cast<long>(maskColor_), 0xFF00FF);
  WriteIf(bag, L"SBTopSize", sbTopSize_, 3);
  WriteIf(bag, L"SBStretchSkin", sbStretchSkin_, false);
  store_.Save(bag);
  skins_.Write(bag, kCheckBoxSkin);
  WriteIf(bag, L"AutoRefresh", autoRefresh_, true);
  WriteIf(bag, L"ItemSpace", itemSpace_, 2);
  WriteIf(bag, L"AutoClick", autoClick_, true);
  WriteIf(bag, L"GetHoverItem", getHoverItem_, false);
  WriteIf(bag, L"Theme", theme_, false);
}

// The skins are dropped and auto scrolling is stopped before the store's window is destroyed.
void vmListBox::Terminate() {
  skins_.Drop();
  StopAutoScroll();
  store_.Destroy();
}

void vmListBox::Resize() {
  // The layout is redone only when a bar skin is present. The list repaints on every resize.
  if (CurrentSkin(kVSSkin)) LayoutPass();
  PaintList(7);
}

// ---- the window

bool vmListBox::WindowEnabled() const {
  HWND window = Window();
  // Only with a window at run time does the window's enable state count. Otherwise the stored
  // enabled_ flag decides.
  return window && UserMode() ? IsWindowEnabled(window) != FALSE : enabled_;
}

// With no window, this is always false.
bool vmListBox::Focused() const { return Window() && GetFocus() == Window(); }

}  // namespace albrix

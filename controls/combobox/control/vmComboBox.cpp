/*
 * Implements the combo box control's properties, its persistence and its teardown. Most getters
 * and setters run inside Guarded. A setter stores its field and reports the change by name through
 * PropertyChanged. It then repaints through RefreshSurface in one of three ways: always, only
 * while autoRefresh_ is set, or not at all for values read later when the list opens. The
 * constructor runs InitProperties, so the defaults, the ambient font copy, the skins, the item
 * store and the editor all exist before any load. ReadProperties replaces them from a property
 * bag, and WriteProperties saves only the values that differ from the defaults. Style, Sorted and
 * a load rebuild the editor or the store. Terminate closes the list, drops the skins, destroys the
 * store and closes the combo theme.
 */
#include "vmComboBox.h"

#include <olectl.h>

#include <algorithm>

#include "ComGuard.h"
#include "ComboTheme.h"
#include "ErrorText.h"
#include "MousePointer.h"
#include "SkinPicture.h"

namespace albrix {
namespace {

// The error source text passed to InvalidPropertyValue and RaiseError.
const wchar_t kSource[] = L"Korrin控件组 - 组合框";
constexpr int kDownButtonSkin = 0;  // slot and bitmap resource 101
constexpr int kVSSkin = 1;          // slot and bitmap resource 102

// A true value becomes VARIANT_TRUE (−1), not 1, as OLE expects.
VARIANT_BOOL Bool(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

// Colours are kept in the bag as longs. The casts round-trip the bits unchanged, for example
// 0xFAFAFA.
OLE_COLOR ReadColour(IPropertyBag* bag, const wchar_t* name, OLE_COLOR fallback) {
  return static_cast<OLE_COLOR>(UserControl::ReadLong(bag, name, static_cast<long>(fallback)));
}
// WriteIf leaves out a value equal to its fallback, so a colour at its default is not written.
void WriteColour(IPropertyBag* bag, const wchar_t* name, OLE_COLOR value, OLE_COLOR fallback) {
  UserControl::WriteIf(bag, name, static_cast<long>(value), static_cast<long>(fallback));
}

}  // namespace

// The base takes the library's first class and a default extent of 120 x 21. Skin slot 0 maps to
// bitmap resource 101 and slot 1 to resource 102. Only a change to the down-button skin
// invalidates the window, and only if a window exists.
vmComboBox::vmComboBox()
    : Base(ThisLibrary().classes[0], SIZE{120, 21}),
      skins_({101, L"DownButtonSkin"}, {102, L"VSSkin"},
             [this](int slot) {
               if (slot == kDownButtonSkin && Window()) InvalidateRect(Window(), nullptr, FALSE);
             }),
      font_([this] { FontChanged(); }),
      input_(*this) {
  // Whole from creation: an object a script creates gets no InitNew or Load.
  InitProperties();
}

vmComboBox::~vmComboBox() = default;

// ---- appearance

HRESULT vmComboBox::PutColour(OLE_COLOR& stored, OLE_COLOR value, const wchar_t* name) {
  // The value is stored and announced before the repaint. Without AutoRefresh, the new colour
  // shows only at the next Refresh or redraw.
  stored = value;
  PropertyChanged(name);
  if (autoRefresh_) RefreshSurface();
  return S_OK;
}

HRESULT vmComboBox::PutFlag(bool& stored, VARIANT_BOOL value, const wchar_t* name) {
  // Any non-zero VARIANT_BOOL counts as true. Nothing is repainted here; callers such as put_Theme
  // redraw themselves.
  stored = value != VARIANT_FALSE;
  PropertyChanged(name);
  return S_OK;
}

STDMETHODIMP vmComboBox::get_BackColor(OLE_COLOR* result) {
  return Guarded([&]() -> HRESULT { return Give(result, backColor_); });
}
STDMETHODIMP vmComboBox::put_BackColor(OLE_COLOR setting) {
  return Guarded([&]() -> HRESULT { return PutColour(backColor_, setting, L"BackColor"); });
}

STDMETHODIMP vmComboBox::get_Enabled(VARIANT_BOOL* result) {
  return Guarded([&]() -> HRESULT { return Give(result, Bool(WindowEnabled())); });
}
STDMETHODIMP vmComboBox::put_Enabled(VARIANT_BOOL setting) {
  return Guarded([&]() -> HRESULT {
    // enabled_ is kept even at run time, where WindowEnabled reads the window instead. Design mode
    // and a missing window still need this value.
    enabled_ = setting != VARIANT_FALSE;
    PropertyChanged(L"Enabled");
    // At run time the window's enable message repaints.
    if (Window() && UserMode())
      EnableWindow(Window(), enabled_);
    else
      RefreshSurface();
    return S_OK;
  });
}

STDMETHODIMP vmComboBox::get_BorderStyle(vmCMBBorderStyleConst* result) {
  return Guarded([&]() -> HRESULT { return Give(result, borderStyle_); });
}
STDMETHODIMP vmComboBox::put_BorderStyle(vmCMBBorderStyleConst setting) {
  return Guarded([&]() -> HRESULT {
    // Any value is kept; one outside the enumeration draws no border.
    borderStyle_ = setting;
    PropertyChanged(L"BorderStyle");
    if (autoRefresh_) RefreshSurface();
    return S_OK;
  });
}

STDMETHODIMP vmComboBox::Refresh() {
  return Guarded([&]() -> HRESULT {
    // Repaints regardless of AutoRefresh.
    RefreshSurface();
    return S_OK;
  });
}

STDMETHODIMP vmComboBox::get_Font(IFontDisp** result) {
  return Guarded([&]() -> HRESULT { return font_.Give(result); });
}
STDMETHODIMP vmComboBox::putref_Font(IFontDisp* setting) {
  return Guarded([&]() -> HRESULT {
    const HRESULT hr = font_.Put(setting);
    // A font that cannot be taken leaves the old one in place and sends no notification.
    if (FAILED(hr)) return hr;
    PropertyChanged(L"Font");
    FontChanged();
    return S_OK;
  });
}

// An open list was measured and drawn in the old font: it closes, as when cancelled.
void vmComboBox::FontChanged() {
  // Closing with false is the cancelled path, as the comment above says.
  CloseDropDown(false);
  RefreshSurface();
}

STDMETHODIMP vmComboBox::get_MousePointer(MousePointerConstants* result) {
  return Guarded([&]() -> HRESULT { return Give(result, static_cast<MousePointerConstants>(pointer_.Kind())); });
}
STDMETHODIMP vmComboBox::put_MousePointer(MousePointerConstants setting) {
  return Guarded([&]() -> HRESULT {
    // A kind that SetKind refuses raises the invalid-value error and changes nothing.
    if (!pointer_.SetKind(setting)) return InvalidPropertyValue(kSource);
    PropertyChanged(L"MousePointer");
    return S_OK;
  });
}

STDMETHODIMP vmComboBox::get_MouseIcon(IPictureDisp** result) {
  return Guarded([&]() -> HRESULT { return pointer_.GiveIcon(result); });
}
STDMETHODIMP vmComboBox::putref_MouseIcon(IPictureDisp* setting) {
  return Guarded([&]() -> HRESULT {
    // Accepts any picture. The result is always S_OK.
    pointer_.SetIcon(setting);
    PropertyChanged(L"MouseIcon");
    return S_OK;
  });
}

STDMETHODIMP vmComboBox::get_TextColor(OLE_COLOR* result) {
  return Guarded([&]() -> HRESULT { return Give(result, textColor_); });
}
STDMETHODIMP vmComboBox::put_TextColor(OLE_COLOR setting) {
  return Guarded([&]() -> HRESULT { return PutColour(textColor_, setting, L"TextColor"); });
}
STDMETHODIMP vmComboBox::get_BorderColor(OLE_COLOR* result) {
  return Guarded([&]() -> HRESULT { return Give(result, borderColor_); });
}
STDMETHODIMP vmComboBox::put_BorderColor(OLE_COLOR setting) {
  return Guarded([&]() -> HRESULT { return PutColour(borderColor_, setting, L"BorderColor"); });
}
STDMETHODIMP vmComboBox::get_MaskColor(OLE_COLOR* result) {
  return Guarded([&]() -> HRESULT { return Give(result, maskColor_); });
}
STDMETHODIMP vmComboBox::put_MaskColor(OLE_COLOR setting) {
  return Guarded([&]() -> HRESULT { return PutColour(maskColor_, setting, L"MaskColor"); });
}
STDMETHODIMP vmComboBox::get_HighLightColor(OLE_COLOR* result) {
  return Guarded([&]() -> HRESULT { return Give(result, highLightColor_); });
}
STDMETHODIMP vmComboBox::put_HighLightColor(OLE_COLOR setting) {
  return Guarded([&]() -> HRESULT { return PutColour(highLightColor_, setting, L"HighLightColor"); });
}
STDMETHODIMP vmComboBox::get_HighLightTextColor(OLE_COLOR* result) {
  return Guarded([&]() -> HRESULT { return Give(result, highLightTextColor_); });
}
STDMETHODIMP vmComboBox::put_HighLightTextColor(OLE_COLOR setting) {
  return Guarded([&]() -> HRESULT {
    return PutColour(highLightTextColor_, setting, L"HighLightTextColor");
  });
}
STDMETHODIMP vmComboBox::get_DisabledBackColor(OLE_COLOR* result) {
  return Guarded([&]() -> HRESULT { return Give(result, disabledBackColor_); });
}
STDMETHODIMP vmComboBox::put_DisabledBackColor(OLE_COLOR setting) {
  return Guarded([&]() -> HRESULT {
    return PutColour(disabledBackColor_, setting, L"DisabledBackColor");
  });
}
STDMETHODIMP vmComboBox::get_DisabledBorderColor(OLE_COLOR* result) {
  return Guarded([&]() -> HRESULT { return Give(result, disabledBorderColor_); });
}
STDMETHODIMP vmComboBox::put_DisabledBorderColor(OLE_COLOR setting) {
  return Guarded([&]() -> HRESULT {
    return PutColour(disabledBorderColor_, setting, L"DisabledBorderColor");
  });
}
STDMETHODIMP vmComboBox::get_DisabledTextColor(OLE_COLOR* result) {
  return Guarded([&]() -> HRESULT { return Give(result, disabledTextColor_); });
}
STDMETHODIMP vmComboBox::put_DisabledTextColor(OLE_COLOR setting) {
  return Guarded([&]() -> HRESULT {
    return PutColour(disabledTextColor_, setting, L"DisabledTextColor");
  });
}

STDMETHODIMP vmComboBox::get_AutoRefresh(VARIANT_BOOL* result) {
  return Guarded([&]() -> HRESULT { return Give(result, Bool(autoRefresh_)); });
}
STDMETHODIMP vmComboBox::put_AutoRefresh(VARIANT_BOOL setting) {
  return Guarded([&]() -> HRESULT { return PutFlag(autoRefresh_, setting, L"AutoRefresh"); });
}

// Read when the list opens.
STDMETHODIMP vmComboBox::get_ShowItemCount(long* result) {
  return Guarded([&]() -> HRESULT { return Give(result, showItemCount_); });
}
STDMETHODIMP vmComboBox::put_ShowItemCount(long setting) {
  return Guarded([&]() -> HRESULT {
    // No range is checked and nothing repaints, because the value is read only when the list
    // opens.
    showItemCount_ = setting;
    PropertyChanged(L"ShowItemCount");
    return S_OK;
  });
}
STDMETHODIMP vmComboBox::get_SBTopSize(long* result) {
  return Guarded([&]() -> HRESULT { return Give(result, sbTopSize_); });
}
STDMETHODIMP vmComboBox::put_SBTopSize(long setting) {
  return Guarded([&]() -> HRESULT {
    sbTopSize_ = setting;
    PropertyChanged(L"SBTopSize");
    return S_OK;
  });
}
STDMETHODIMP vmComboBox::get_SBStretchSkin(VARIANT_BOOL* result) {
  return Guarded([&]() -> HRESULT { return Give(result, Bool(sbStretchSkin_)); });
}
STDMETHODIMP vmComboBox::put_SBStretchSkin(VARIANT_BOOL setting) {
  return Guarded([&]() -> HRESULT { return PutFlag(sbStretchSkin_, setting, L"SBStretchSkin"); });
}
STDMETHODIMP vmComboBox::get_Matching(vmCMBMatcheConst* result) {
  return Guarded([&]() -> HRESULT { return Give(result, matching_); });
}
STDMETHODIMP vmComboBox::put_Matching(vmCMBMatcheConst setting) {
  return Guarded([&]() -> HRESULT {
    matching_ = setting;
    PropertyChanged(L"Matching");
    return S_OK;
  });
}

STDMETHODIMP vmComboBox::get_Theme(VARIANT_BOOL* result) {
  return Guarded([&]() -> HRESULT { return Give(result, Bool(theme_)); });
}
STDMETHODIMP vmComboBox::put_Theme(VARIANT_BOOL setting) {
  return Guarded([&]() -> HRESULT {
    // An unchanged value returns early, with no notification and no redraw. A change redraws
    // through DrawComboBox even when AutoRefresh is off.
    if ((setting != VARIANT_FALSE) == theme_) return S_OK;
    PutFlag(theme_, setting, L"Theme");
    DrawComboBox(true);
    return S_OK;
  });
}

STDMETHODIMP vmComboBox::get_Style(vmCMBStyleConst* result) {
  return Guarded([&]() -> HRESULT { return Give(result, style_); });
}
STDMETHODIMP vmComboBox::put_Style(vmCMBStyleConst setting) {
  return Guarded([&]() -> HRESULT {
    // Only 0 to 2 are accepted. For example, 3 raises the invalid-value error and keeps the old
    // style.
    if (setting < kDropDownCombo || setting > kDropDownList) return InvalidPropertyValue(kSource);
    style_ = setting;
    PropertyChanged(L"Style");
    // A new editor also when one existed: its text starts empty.
    if (style_ == kDropDownList)
      edit_.reset();
    else
      NewEditor();
    RefreshSurface();
    return S_OK;
  });
}

void vmComboBox::NewEditor() {
  // Replaces any existing editor. Its change notifications are routed to OnEditChange.
  edit_ = std::make_unique<Edit>();
  edit_->OnChange([this](bool& delText) { OnEditChange(delText); });
}

STDMETHODIMP vmComboBox::get_Sorted(VARIANT_BOOL* result) {
  return Guarded([&]() -> HRESULT { return Give(result, Bool(sorted_)); });
}
STDMETHODIMP vmComboBox::put_Sorted(VARIANT_BOOL setting) {
  return Guarded([&]() -> HRESULT {
    const bool sorted = setting != VARIANT_FALSE;
    // An unchanged value skips the rebuild, so the current item survives.
    if (sorted == sorted_) return S_OK;
    sorted_ = sorted;
    PropertyChanged(L"Sorted");
    // The new store starts with no current item.
    store_.Rebuild(HWND_MESSAGE, ItemStore::Flags{sorted_, false});
    RefreshSurface();
    return S_OK;
  });
}

// ---- skins

IPicture* vmComboBox::CurrentSkin(int slot) const { return skins_.Current(slot); }

HRESULT vmComboBox::PutSkin(IPictureDisp* setting, int slot, const wchar_t* name) {
  // A picture the skin slots cannot take raises error 2048 with that message. The down-button skin
  // then repaints unconditionally; the list's VSSkin does not repaint here.
  if (!skins_.Put(setting, slot)) return RaiseError(2048, kSource, L"不支持的图片格式!");
  PropertyChanged(name);
  if (slot == kDownButtonSkin) RefreshSurface();
  return S_OK;
}

STDMETHODIMP vmComboBox::get_DownButtonSkin(IPictureDisp** result) {
  return Guarded([&]() -> HRESULT { return GivePicture(CurrentSkin(kDownButtonSkin), result); });
}
STDMETHODIMP vmComboBox::putref_DownButtonSkin(IPictureDisp* setting) {
  return Guarded([&]() -> HRESULT { return PutSkin(setting, kDownButtonSkin, L"DownButtonSkin"); });
}
STDMETHODIMP vmComboBox::get_VSSkin(IPictureDisp** result) {
  return Guarded([&]() -> HRESULT { return GivePicture(CurrentSkin(kVSSkin), result); });
}
STDMETHODIMP vmComboBox::putref_VSSkin(IPictureDisp* setting) {
  return Guarded([&]() -> HRESULT { return PutSkin(setting, kVSSkin, L"VSSkin"); });
}

STDMETHODIMP vmComboBox::get_Uniform(VARIANT_BOOL* result) {
  return Guarded([&]() -> HRESULT { return Give(result, Bool(skins_.Uniform())); });
}
STDMETHODIMP vmComboBox::put_Uniform(VARIANT_BOOL setting) {
  // StoreUniform applies the value to the skins with theme_ and the error source. The callback
  // repaints only while AutoRefresh is on.
  return StoreUniform(skins_, setting, theme_, kSource, [&] {
    if (autoRefresh_) RefreshSurface();
  });
}

// ---- creation, persistence and termination

void vmComboBox::Defaults() {
  // These values must match the fallbacks in ReadProperties and the defaults in WriteProperties,
  // or saved forms change meaning. Colours are OLE_COLOR 0x00BBGGRR: 0xF5E3BA is RGB(0xBA, 0xE3,
  // 0xF5), the highlight the screenshot test looks for.
  backColor_ = 0xFAFAFA;
  enabled_ = true;
  borderStyle_ = 1;
  style_ = kDropDownCombo;
  pointer_.Reset();
  textColor_ = 0;
  borderColor_ = 0x585858;
  sorted_ = false;
  autoRefresh_ = true;
  showItemCount_ = 10;
  maskColor_ = 0xFF00FF;
  sbTopSize_ = 3;
  sbStretchSkin_ = true;
  highLightColor_ = 0xF5E3BA;
  highLightTextColor_ = 0;
  disabledBackColor_ = 0xF0F0F0;
  disabledBorderColor_ = 0x8A8A8A;
  disabledTextColor_ = 0xA6A6A6;
  matching_ = kMatchNone;
  theme_ = false;
}

// The store lives as long as the control, not its window: it starts before the host shows
// the window, under a message-only parent.
void vmComboBox::CreateStore() { store_.Renew(HWND_MESSAGE, ItemStore::Flags{sorted_, false}); }

void vmComboBox::InitProperties() {
  // Defaults come first, so CreateStore sees sorted_. The surface is refreshed last, once the
  // store and editor exist.
  Defaults();
  font_.SetCopyOf(AmbientFont().get());
  skins_.InitNew();
  CreateStore();
  NewEditor();
  RefreshSurface();
}

void vmComboBox::ReadProperties(IPropertyBag* bag) {
  // The old skins are dropped before anything is read.
  skins_.Drop();
  backColor_ = ReadColour(bag, L"BackColor", 0xFAFAFA);
  enabled_ = ReadBool(bag, L"Enabled", true);
  // At run time the window's enable state follows the loaded value at once.
  if (Window() && UserMode()) EnableWindow(Window(), enabled_);
  borderStyle_ = ReadLong(bag, L"BorderStyle", 1);
  // Unlike put_Style, a bad saved style is clamped rather than refused. A stored 5 becomes 2, and
  // −1 becomes 0.
  style_ = std::clamp(ReadLong(bag, L"Style", kDropDownCombo), static_cast<long>(kDropDownCombo),
                      static_cast<long>(kDropDownList));
  pointer_.ReadKind(bag);
  pointer_.ReadIcon(bag);
  textColor_ = ReadColour(bag, L"TextColor", 0);
  borderColor_ = ReadColour(bag, L"BorderColor", 0x585858);
  sorted_ = ReadBool(bag, L"Sorted", false);
  autoRefresh_ = ReadBool(bag, L"AutoRefresh", true);
  showItemCount_ = ReadLong(bag, L"ShowItemCount", 10);
  ComRef<IFont> font = FontHolder::Read(bag, L"Font");
  // A bag without a font falls back to a copy of the ambient font, the same as a new control.
  if (font)
    font_.Set(font.get());
  else
    font_.SetCopyOf(AmbientFont().get());
  maskColor_ = ReadColour(bag, L"MaskColor", 0xFF00FF);
  sbTopSize_ = ReadLong(bag, L"SBTopSize", 3);
  sbStretchSkin_ = ReadBool(bag, L"SBStretchSkin", true);
  highLightColor_ = ReadColour(bag, L"HighLightColor", 0xF5E3BA);
  highLightTextColor_ = ReadColour(bag, L"HighLightTextColor", 0);
  disabledBackColor_ = ReadColour(bag, L"DisabledBackColor", 0xF0F0F0);
  disabledBorderColor_ = ReadColour(bag, L"DisabledBorderColor", 0x8A8A8A);
  disabledTextColor_ = ReadColour(bag, L"DisabledTextColor", 0xA6A6A6);
  matching_ = ReadLong(bag, L"Matching", kMatchNone);
  // Uniform is held until the skins are read, because skins_.Read takes it as an argument.
  const bool uniform = ReadBool(bag, L"Uniform", true);
  theme_ = ReadBool(bag, L"Theme", false);

  // The store is renewed only after Sorted is read, so it takes the saved sort flag.
  CreateStore();
  if (style_ == kDropDownList)
    edit_.reset();
  else
    NewEditor();
  const bool itemsRead = store_.Load(bag);
  skins_.Read(bag, uniform);
  RefreshSurface();
  // The surface is refreshed before the throw, so everything else read from the bag is already
  // applied when a damaged item list is reported.
  if (!itemsRead) throw ItemStore::DamagedBag();
}

void vmComboBox::WriteProperties(IPropertyBag* bag) {
  // Values equal to their defaults are left out; the skins are always saved.
  WriteColour(bag, L"BackColor", backColor_, 0xFAFAFA);
  // WindowEnabled saves the window's run-time state, not only enabled_.
  WriteIf(bag, L"Enabled", WindowEnabled(), true);
  WriteIf(bag, L"BorderStyle", borderStyle_, 1);
  store_.Save(bag);
  WriteIf(bag, L"Style", style_, kDropDownCombo);
  pointer_.WriteKind(bag);
  pointer_.WriteIcon(bag);
  WriteColour(bag, L"TextColor", textColor_, 0);
  WriteColour(bag, L"BorderColor", borderColor_, 0x585858);
  WriteIf(bag, L"Sorted", sorted_, false);
  WriteIf(bag, L"AutoRefresh", autoRefresh_, true);
  WriteIf(bag, L"ShowItemCount", showItemCount_, 10);
  WriteIf(bag, L"Uniform", skins_.Uniform(), true);
  skins_.Write(bag, kVSSkin);
  skins_.Write(bag, kDownButtonSkin);
  IFont* font = font_.Font();
  const ComRef<IFont> ambient = AmbientFont();
  // The font is written only when it exists and looks different from the ambient font; with no
  // ambient font, it is written whenever present. This matches ReadProperties, where a missing
  // font means a copy of the ambient one.
  if (font && !(ambient && FontHolder::SameLook(font, ambient.get()))) FontHolder::Write(bag, L"Font", font);
  WriteColour(bag, L"MaskColor", maskColor_, 0xFF00FF);
  WriteIf(bag, L"SBTopSize", sbTopSize_, 3);
  WriteIf(bag, L"SBStretchSkin", sbStretchSkin_, true);
  WriteColour(bag, L"HighLightColor", highLightColor_, 0xF5E3BA);
  WriteColour(bag, L"HighLightTextColor", highLightTextColor_, 0);
  WriteColour(bag, L"DisabledBackColor", disabledBackColor_, 0xF0F0F0);
  WriteColour(bag, L"DisabledBorderColor", disabledBorderColor_, 0x8A8A8A);
  WriteColour(bag, L"DisabledTextColor", disabledTextColor_, 0xA6A6A6);
  WriteIf(bag, L"Matching", matching_, kMatchNone);
  WriteIf(bag, L"Theme", theme_, false);
}

void vmComboBox::Terminate() {
  // The list goes without events: capture, timer and window.
  DropList();
  // Skins are dropped and the store destroyed after the list is gone, so nothing that draws is
  // still in use. ComboTheme::Close releases the combo theme handle.
  skins_.Drop();
  store_.Destroy();
  ComboTheme::Close();
}

// A new size repaints regardless of AutoRefresh.
void vmComboBox::Resize() { RefreshSurface(); }

// ---- the window

bool vmComboBox::WindowEnabled() const {
  HWND window = Window();
  // At run time with a window, the answer is the window's state. In design mode or with no window,
  // it is enabled_.
  return window && UserMode() ? IsWindowEnabled(window) != FALSE : enabled_;
}

bool vmComboBox::Focused() const { return Window() && GetFocus() == Window(); }

HFONT vmComboBox::FontHandle() const {
  // Returns null when no font is held. The handle belongs to the font object, and the result of
  // get_hFont is not checked.
  HFONT handle = nullptr;
  if (IFont* font = font_.Font()) font->get_hFont(&handle);
  return handle;
}

}  // namespace albrix

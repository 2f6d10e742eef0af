#include "vmOptionButton.h"

#include <vsstyle.h>

namespace albrix {

namespace {

constexpr wchar_t kSource[] = L"Korrin控件组 - 选项按钮";
// The mark of an option button's window: a plain number kept as the property's handle.
constexpr wchar_t kMarker[] = L"VelmoOption";
constexpr UINT_PTR kMarkerValue = 20030406;
constexpr OLE_COLOR kWhite = 0xFFFFFF;

enum EventId : DISPID {
  kMouseLeave = 1, kMouseInto = 2, kClick = 3, kKeyDown = 4, kKeyPress = 5, kKeyUp = 6,
  kMouseDown = 7, kMouseMove = 8, kMouseUp = 9, kDblClick = 10
};

const ToggleKind kKind{kSource, 8, BP_RADIOBUTTON, kWhite, 0, 0xFF00FF, true, true, false,
                       kMouseLeave, kMouseInto, kKeyDown, kKeyPress, kKeyUp, kMouseDown, kMouseMove, kMouseUp,
                       kDblClick};

}  // namespace

vmOptionButton::vmOptionButton() : ToggleControl(kKind, SIZE{100, 20}) {
  // Whole from creation: an object a script creates gets no InitNew or Load.
  InitProperties();
}

// ---- members of its own

STDMETHODIMP vmOptionButton::get_Alignment(vmOPTAlignmentConst* value) {
  return Give(value, static_cast<vmOPTAlignmentConst>(alignment_));
}
STDMETHODIMP vmOptionButton::put_Alignment(vmOPTAlignmentConst value) {
  return Guarded([&]() -> HRESULT {
    return StoreAndRefresh(alignment_, static_cast<long>(value), L"Alignment");
  });
}

STDMETHODIMP vmOptionButton::get_ID(VARIANT_BOOL* value) { return Give(value, Bool(id_)); }
STDMETHODIMP vmOptionButton::put_ID(VARIANT_BOOL value) {
  return Guarded([&]() -> HRESULT {
    id_ = value != VARIANT_FALSE;
    PropertyChanged(L"ID");
    return S_OK;
  });
}

STDMETHODIMP vmOptionButton::get_MousePointer(short* value) { return Give(value, static_cast<short>(pointer_.Kind())); }
STDMETHODIMP vmOptionButton::put_MousePointer(short value) {
  return Guarded([&]() -> HRESULT { return PutMousePointer(value); });
}

STDMETHODIMP vmOptionButton::get_Value(OLE_OPTEXCLUSIVE* value) { return Give(value, Bool(value_ != 0)); }

// The group rule: a button set True clears the others of its group, then clicks.
STDMETHODIMP vmOptionButton::put_Value(OLE_OPTEXCLUSIVE value) {
  return Guarded([&]() -> HRESULT {
    const long set = value != VARIANT_FALSE ? 1 : 0;
    if (set == value_) return S_OK;
    value_ = set;
    PropertyChanged(L"Value");
    if (set) ClearGroup();
    Invalidate();
    if (set) RaiseEvent(kClick);
    return S_OK;
  });
}

void vmOptionButton::ClearGroup() {
  HWND window = Window();
  HWND parent = window ? GetAncestor(window, GA_PARENT) : nullptr;
  if (!parent) return;
  // Marked for the enumeration, so this button does not clear itself; unmarked after it,
  // whatever a host had set.
  id_ = true;
  EnumChildWindows(parent, ClearGroupProc, reinterpret_cast<LPARAM>(parent));
  id_ = false;
}

BOOL CALLBACK vmOptionButton::ClearGroupProc(HWND window, LPARAM parent) {
  // Only direct children of the parent count, and of those only option buttons of this library.
  if (GetAncestor(window, GA_PARENT) != reinterpret_cast<HWND>(parent)) return TRUE;
  if (reinterpret_cast<UINT_PTR>(GetPropW(window, kMarker)) != kMarkerValue) return TRUE;
  vmOptionButton* sibling = FromWindow(window);
  if (!sibling) return TRUE;
  ComRef<IOleObject> keep(sibling);  // a host's handler may let it go meanwhile
  if (sibling->value_ && !sibling->id_) sibling->put_Value(VARIANT_FALSE);
  return TRUE;
}

vmOptionButton* vmOptionButton::FromWindow(HWND window) {
  auto* option = dynamic_cast<vmOptionButton*>(UserControl::FromWindow(window));
  // The window's user data names the same control, as this library set it.
  if (!option || GetWindowLongPtrW(window, GWLP_USERDATA) != reinterpret_cast<LONG_PTR>(static_cast<SubclassTarget*>(option)))
    return nullptr;
  return option;
}

// ---- the window

void vmOptionButton::WindowCreated(HWND window) {
  // Only a button loaded from saved properties carries the mark; a new placement has none.
  if (loaded_) SetPropW(window, kMarker, reinterpret_cast<HANDLE>(kMarkerValue));
  // The subclass sets it too at run time; in the designer it serves the group rule alone.
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<SubclassTarget*>(this)));
  if (value_) ClearGroup();  // loaded set: the later button of a group wins, without Click
}

void vmOptionButton::WindowLeaving(HWND window) {
  // Nothing on the window may lead a sibling to this object once it goes.
  RemovePropW(window, kMarker);
  if (GetWindowLongPtrW(window, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(static_cast<SubclassTarget*>(this)) &&
      SubclassedWindow() != window)
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
}

UINT vmOptionButton::FrameState() const {
  return DFCS_BUTTONRADIO | (value_ ? DFCS_CHECKED : 0) | (Pressed() ? DFCS_PUSHED : 0) |
         (Enabled() ? 0 : DFCS_INACTIVE);
}

void vmOptionButton::ClickSurface() {
  if (!value_) put_Value(VARIANT_TRUE);
}

void vmOptionButton::DoubleClickSurface() { RaiseEvent(kDblClick); }

// ---- persistence

void vmOptionButton::InitProperties() {
  InitDefaults();
  id_ = false;
  loaded_ = false;
  if (HWND window = Window()) WindowCreated(window);
}

void vmOptionButton::ReadProperties(IPropertyBag* bag) {
  loaded_ = true;
  if (HWND window = Window()) SetPropW(window, kMarker, reinterpret_cast<HANDLE>(kMarkerValue));
  ReadAccessKey(bag);
  ReadBackColor(bag, kWhite);
  ReadEnabled(bag);
  ReadFont(bag);
  ReadBackStyle(bag);
  ReadMaskColor(bag);
  ReadAlignment(bag);
  ReadCaption(bag);
  ReadDisabledTextColor(bag);
  ReadTextColor(bag);
  ReadSingleLine(bag);
  ReadUseMaskColor(bag);
  ReadMousePointer(bag);
  ReadMouseIcon(bag);
  ReadUniform(bag);
  ReadShowFocusRect(bag);
  ReadSkin(bag);
  ReadTheme(bag);
  value_ = ReadBool(bag, L"Value", false) ? 1 : 0;
  if (HWND window = Window()) WindowCreated(window);
}

void vmOptionButton::WriteProperties(IPropertyBag* bag) {
  WriteAccessKey(bag);
  WriteBackColor(bag, kWhite);
  WriteEnabled(bag);
  WriteFont(bag);
  WriteBackStyle(bag);
  WriteMaskColor(bag);
  WriteAlignment(bag);
  WriteCaption(bag);
  WriteDisabledTextColor(bag);
  WriteTextColor(bag);
  WriteFlag(bag, L"ID", id_, false);
  WriteSingleLine(bag);
  WriteUseMaskColor(bag);
  WriteFlag(bag, L"Value", value_ != 0, false);
  WriteMousePointer(bag);
  WriteMouseIcon(bag);
  WriteUniform(bag);
  WriteShowFocusRect(bag);
  WriteSkin(bag);
  WriteTheme(bag);
}

}  // namespace albrix

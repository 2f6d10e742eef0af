/*
 * Implements the check box on ToggleControl. kKind hands the base its error source, face colour,
 * event identifiers and other settings, and the class adds Value, Tristate, Alignment,
 * MousePointer and DateBind. ClickSurface, DoubleClickSurface, the release of the space key and
 * DateBind all end in put_Value. That put stores the value, notifies Value and DateBind, repaints
 * and raises Click, while loading from a bag sets the value without any of that. The mouse
 * handlers only set the pushed look, and FrameState turns that look and the value into the flags
 * used to paint.
 */
#include "vmCheckBox.h"

#include <vsstyle.h>

#include <climits>

namespace albrix {

namespace {

constexpr wchar_t kSource[] = L"Korrin复选框";
constexpr OLE_COLOR kButtonFace = 0x8000000F;
constexpr short kSpace = VK_SPACE;

enum EventId : DISPID {
  kMouseLeave = 1, kClick = 2, kKeyDown = 3, kKeyPress = 4, kKeyUp = 5,
  kMouseDown = 6, kMouseMove = 7, kMouseUp = 8, kMouseInto = 9
};

const ToggleKind kKind{kSource, 12, BP_CHECKBOX, kButtonFace, 0x808080, 0, false, false, true,
                       kMouseLeave, kMouseInto, kKeyDown, kKeyPress, kKeyUp, kMouseDown, kMouseMove, kMouseUp, 0};

}  // namespace

vmCheckBox::vmCheckBox() : ToggleControl(kKind, SIZE{100, 20}) {
  // Whole from creation: an object a script creates gets no InitNew or Load.
  InitProperties();
}

// ---- members of its own

STDMETHODIMP vmCheckBox::get_Alignment(vmCHKAlignmentConst* value) {
  return Give(value, static_cast<vmCHKAlignmentConst>(alignment_));
}
STDMETHODIMP vmCheckBox::put_Alignment(vmCHKAlignmentConst value) {
  return Guarded([&]() -> HRESULT {
    return StoreAndRefresh(alignment_, static_cast<long>(value), L"Alignment");
  });
}

STDMETHODIMP vmCheckBox::get_Value(OLE_TRISTATE* value) { return Give(value, static_cast<OLE_TRISTATE>(value_)); }

// Every put clicks, also one that leaves the value as it was. A value outside the three
// states is kept as given.
STDMETHODIMP vmCheckBox::put_Value(OLE_TRISTATE value) {
  return Guarded([&]() -> HRESULT {
    // No range check: a value of 5 is stored and read back as 5, and FrameState then draws it
    // unchecked.
    value_ = static_cast<long>(value);
    PropertyChanged(L"Value");
    // DateBind is derived from the value (nonzero means true), so it is notified on every put.
    PropertyChanged(L"DateBind");
    Invalidate();
    RaiseEvent(kClick);
    return S_OK;
  });
}

STDMETHODIMP vmCheckBox::get_Tristate(VARIANT_BOOL* value) { return Give(value, Bool(tristate_)); }
STDMETHODIMP vmCheckBox::put_Tristate(VARIANT_BOOL value) {
  return Guarded([&]() -> HRESULT {
    tristate_ = value != VARIANT_FALSE;
    PropertyChanged(L"Tristate");
    return S_OK;
  });
}

STDMETHODIMP vmCheckBox::get_MousePointer(MousePointerConstants* value) {
  return Give(value, static_cast<MousePointerConstants>(pointer_.Kind()));
}
STDMETHODIMP vmCheckBox::put_MousePointer(MousePointerConstants value) {
  return Guarded([&]() -> HRESULT { return PutMousePointer(value); });
}

STDMETHODIMP vmCheckBox::get_DateBind(VARIANT_BOOL* value) { return Give(value, Bool(value_ != 0)); }
STDMETHODIMP vmCheckBox::put_DateBind(VARIANT_BOOL value) {
  return Guarded([&]() -> HRESULT {
    // True stores checked (1) and False unchecked (0), so a grayed box set to True becomes
    // checked.
    return put_Value(value != VARIANT_FALSE ? triChecked : triUnchecked);
  });
}

// ---- input

// With Tristate the value goes round 0, 1, 2; without it 0 becomes 1 and anything else 0.
void vmCheckBox::ClickSurface() {
  long next = 0;
  // Example with Tristate: 0 goes to 1, 1 to 2, 2 to 0; an out-of-range 5 goes to 6 and -1 to 0,
  // and LONG_MAX wraps to 0 instead of overflowing.
  if (tristate_)
    next = value_ == 2 || value_ == LONG_MAX ? 0 : value_ + 1;  // a click never overflows
  else
    next = value_ == 0 ? 1 : 0;
  put_Value(static_cast<OLE_TRISTATE>(next));
}

void vmCheckBox::SurfaceKeyDown(short& keyCode, short& shift) {
  const short received = keyCode;
  if (received == kSpace) {
    // The space key only draws the box pushed here; the click comes when the key is released.
    SetPressed(true, false);
    Invalidate();
  }
  ToggleControl::SurfaceKeyDown(keyCode, shift);
}

void vmCheckBox::SurfaceKeyUp(short& keyCode, short& shift) {
  if (keyCode == kSpace) {
    SetPressed(false, false);
    // The pushed look is cleared before ClickSurface, so the repaint that put_Value asks for draws
    // the box released.
    ClickSurface();
  }
  ToggleControl::SurfaceKeyUp(keyCode, shift);
}

UINT vmCheckBox::FrameState() const {
  UINT state = DFCS_BUTTONCHECK;
  if (value_ == 1) state |= DFCS_CHECKED;
  // Grayed draws as checked plus the three-state flag; 0 and any value outside the three states
  // add neither.
  if (value_ == 2) state |= DFCS_CHECKED | DFCS_BUTTON3STATE;
  return state | (Pressed() ? DFCS_PUSHED : 0) | (Enabled() ? 0 : DFCS_INACTIVE);
}

// ---- persistence

void vmCheckBox::InitProperties() {
  InitDefaults();
  tristate_ = false;
}

void vmCheckBox::ReadProperties(IPropertyBag* bag) {
  ReadAccessKey(bag);
  ReadBackColor(bag, kButtonFace);
  ReadEnabled(bag);
  ReadFont(bag);
  ReadBackStyle(bag);
  ReadCaption(bag);
  ReadAlignment(bag);
  ReadSingleLine(bag);
  // Read straight into value_: no range check, no property notification and no Click, unlike
  // put_Value.
  value_ = ReadLong(bag, L"Value", 0);
  ReadTextColor(bag);
  ReadDisabledTextColor(bag);
  ReadMaskColor(bag);
  ReadUseMaskColor(bag);
  ReadShowFocusRect(bag);
  tristate_ = ReadBool(bag, L"Tristate", false);
  ReadUniform(bag);
  ReadMousePointer(bag);
  ReadMouseIcon(bag);
  ReadTheme(bag);
  ReadSkin(bag);
}

void vmCheckBox::WriteProperties(IPropertyBag* bag) {
  WriteAccessKey(bag);
  WriteBackColor(bag, kButtonFace);
  WriteEnabled(bag);
  WriteFont(bag);
  WriteBackStyle(bag);
  WriteCaption(bag);
  WriteAlignment(bag);
  WriteSingleLine(bag);
  WriteNumber(bag, L"Value", value_, 0);
  WriteTextColor(bag);
  WriteDisabledTextColor(bag);
  WriteMaskColor(bag);
  WriteUseMaskColor(bag);
  WriteShowFocusRect(bag);
  WriteFlag(bag, L"Tristate", tristate_, false);
  WriteUniform(bag);
  WriteSkin(bag);
  // Skin is written before MousePointer, MouseIcon and Theme, while ReadSkin comes after them;
  // reads go by name.
  WriteMousePointer(bag);
  WriteMouseIcon(bag);
  WriteTheme(bag);
}

}  // namespace albrix

/*
 * Describes the two controls as data and hosts one of them for a test. Each ToggleCase holds a
 * control's library file, class and interface ids, the dispatch ids of its members and events, and
 * the defaults in which the two differ. ToggleHost creates the control from that file and sites it
 * in a TestContainer. It then turns gets, puts, method calls and window messages into IDispatch
 * calls or SendMessageW. Site must run before Control or Window return the control, and ToggleTest
 * repeats a test once for each case.
 */
#pragma once
// The option button and the check box as test cases, and a fixture that hosts one of them
// in the test container, created from its library file without registration.
#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ControlLibraryFile.h"
#include "DispatchCalls.h"
#include "OleApartment.h"
#include "TestContainer.h"
#include "VelmoCheckBox.h"
#include "VelmoOptionButton.h"

namespace albrix::test {

// The members both controls publish, by their identifiers in each library.
struct ToggleIds {
  // Both tables fill these fields by position, so this order must match the initialiser lists of
  // kOption and kCheck.
  DISPID backColor, font, backStyle, refresh, hwnd, maskColor, alignment, caption, disabledTextColor, textColor,
      singleLine, skin, useMaskColor, value, mousePointer, mouseIcon, uniform, showFocusRect, theme;
  DISPID mouseLeave, mouseInto, click, keyDown, keyPress, keyUp, mouseDown, mouseMove, mouseUp;
};
constexpr DISPID kEnabled = -514, kShowAboutBox = -552;

struct ToggleCase {
  const char* name;
  const wchar_t* file;
  const wchar_t* progId;
  const CLSID* clsid;
  const GUID* libid;
  const IID* dispatch;
  const IID* events;
  const wchar_t* source;
  int cells;
  ToggleIds ids;
  // Defaults that differ.
  OLE_COLOR backColor;
  OLE_COLOR disabledTextColor;
  OLE_COLOR maskColor;
  bool useMaskColor;
};

// The option button's value id is 0, DISPID_VALUE, because Value is its default member; its events
// take ids 1 to 9 in field order.
inline const ToggleCase kOption{
    "OptionButton", L"VelmoOptionButton.ocx", L"VelmoOptionButton.vmOptionButton", &CLSID_vmOptionButton,
    &LIBID_VelmoOptionButton, &IID__vmOptionButton, &DIID___vmOptionButton, L"Korrin控件组 - 选项按钮", 8,
    ToggleIds{0x6803000F, -512, 0x6803000E, 0x60030010, 0x6803000D, 0x6803000C, 0x6803000B, 0x6803000A, 0x68030009,
              0x68030008, 0x68030006, 0x68030005, 0x68030004, 0, 0x68030003, 0x68030002, 0x68030001, 0x68030000,
              0x68030011, 1, 2, 3, 4, 5, 6, 7, 8, 9},
    0xFFFFFF, 0, 0xFF00FF, true};
// The back colour 0x8000000F has the system-colour bit set and is the same button-face value the
// themed paint fills with; the events are numbered in another order, with Click 2 and MouseInto 9.
inline const ToggleCase kCheck{
    "CheckBox", L"VelmoCheckBox.ocx", L"VelmoCheckBox.vmCheckBox", &CLSID_vmCheckBox, &LIBID_VelmoCheckBox,
    &IID__vmCheckBox, &DIID___vmCheckBox, L"Korrin复选框", 12,
    ToggleIds{0x68030012, 0x68030011, 0x68030010, 0x60030013, 0x68030000, 0x68030009, 0x6803000E, 0x6803000F,
              0x6803000A, 0x6803000B, 0x6803000D, 0x68030005, 0x68030008, 0x6803000C, 0x68030003, 0x68030002,
              0x68030004, 0x68030007, 0x68030014, 1, 9, 2, 3, 4, 5, 6, 7, 8},
    0x8000000F, 0x808080, 0, false};
constexpr DISPID kOptionId = 0x68030007, kOptionDblClick = 10;
constexpr DISPID kCheckTristate = 0x68030006, kCheckDateBind = 0x68030001;

inline void PrintTo(const ToggleCase& c, std::ostream* out) { *out << c.name; }
inline std::string CaseName(const ::testing::TestParamInfo<ToggleCase>& info) { return info.param.name; }

// The calls a test makes on a hosted control.
class ToggleHost {
 public:
  // case_ is a reference, so the ToggleCase must outlive the host; kOption, kCheck and a test's
  // GetParam() all do.
  explicit ToggleHost(const ToggleCase& c) : case_(c), library_(c.file) {}
  ToggleHost(const ToggleHost&) = delete;
  ToggleHost& operator=(const ToggleHost&) = delete;

  // Returns E_FAIL when the library creates no object, and the container is left untouched.
  HRESULT Site(TestContainer::Options options = {}) {
    control_ = library_.Create(*case_.clsid);
    if (!control_) return E_FAIL;
    return container_.Site(control_.get(), options);
  }
  TestContainer& Container() { return container_; }
  IDispatch* Control() const { return container_.Control(); }
  HWND Window() const { return container_.ControlWindow(); }
  const ToggleIds& Ids() const { return case_.ids; }
  const ControlLibraryFile& Library() const { return library_; }

  // A failed get is recorded as a test failure but the test goes on; VariantChangeType coerces the
  // answer, so a VARIANT_TRUE Boolean reads as -1.
  long GetLong(DISPID id) {
    Variant v;
    EXPECT_EQ(S_OK, Get(Control(), id, v).hr);
    Variant l;
    VariantChangeType(&l, &v, 0, VT_I4);
    return l.lVal;
  }
  bool GetBool(DISPID id) { return GetLong(id) != 0; }
  std::wstring GetText(DISPID id) {
    Variant v;
    EXPECT_EQ(S_OK, Get(Control(), id, v).hr);
    return v.Text();
  }
  CallResult PutLong(DISPID id, long value) {
    Variant v(value);
    return Put(Control(), id, v);
  }
  CallResult PutBool(DISPID id, bool value) {
    Variant v(value);
    return Put(Control(), id, v);
  }
  CallResult PutText(DISPID id, const wchar_t* text) {
    Variant v(text);
    return Put(Control(), id, v);
  }
  // Object properties are assigned by reference, hence DISPATCH_PROPERTYPUTREF, with the object
  // passed as its IDispatch.
  CallResult PutObject(DISPID id, IUnknown* object) {
    Variant v;
    v.vt = VT_DISPATCH;
    if (object) object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&v.pdispVal));
    return Invoke(Control(), id, DISPATCH_PROPERTYPUTREF, &v, 1, nullptr);
  }
  CallResult Call(DISPID id) { return Invoke(Control(), id, DISPATCH_METHOD, nullptr, 0, nullptr); }
  std::size_t Count(DISPID event) { return container_.Events().Count(event); }
  // SendMessageW runs the window procedure before it returns, so the events that the message
  // raises are already counted.
  LRESULT Send(UINT message, WPARAM wp = 0, LPARAM lp = 0) { return SendMessageW(Window(), message, wp, lp); }
  // A click of the left button at (5, 5), as the user makes it.
  void Click() {
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    Send(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  }

 private:
  const ToggleCase& case_;
  // Members are destroyed in reverse order: the control reference first, then the container, and
  // the library file last, once nothing from it is in use.
  ControlLibraryFile library_;
  TestContainer container_;
  ComRef<IUnknown> control_;
};

class ToggleTest : public ::testing::TestWithParam<ToggleCase> {
 protected:
  const ToggleIds& Ids() const { return GetParam().ids; }
  // Declared before host, so the apartment exists while the control is created and still exists
  // while it is destroyed.
  OleApartment ole;
  ToggleHost host{GetParam()};
};

}  // namespace albrix::test

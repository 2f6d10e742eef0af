#pragma once
// A combo box hosted in the test container, created from its library file without
// registration, and the calls the tests make on it by member identifier.
#include <windows.h>
#include <olectl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlLibraryFile.h"
#include "DispatchCalls.h"
#include "ItemListCalls.h"
#include "OleApartment.h"
#include "TestContainer.h"
#include "VelmoComboBox.h"
#include "support/DropDownList.h"

namespace albrix::test {

// Member identifiers and events, as the type library gives them.
enum : DISPID {
  kUniform = 0x68030000, kMatching, kDisabledTextColor, kDisabledBorderColor, kDisabledBackColor,
  kHighLightTextColor, kHighLightColor, kSBStretchSkin, kSBTopSize, kMaskColor, kShowItemCount, kAutoRefresh,
  kSorted, kBorderColor, kTextColor, kVSSkin, kDownButtonSkin, kMouseIcon, kMousePointer, kFont, kText, kSelStart,
  kSelLength, kSelText, kStyle, kNewIndex, kListIndex, kListCount, kList, kItemData, kBorderStyle, kEnabled,
  kBackColor,
  kTheme = 0x68030045,
  kRefresh = 0x60030021, kAddItem = 0x60030040, kRemoveItem, kClear = 0x60030043, kFindItem
};
enum : DISPID {
  kScorllEvent = 1, kClickEvent, kDblClickEvent, kKeyDownEvent, kKeyPressEvent, kKeyUpEvent, kMouseDownEvent,
  kMouseMoveEvent, kMouseUpEvent, kMouseLeaveEvent, kMouseIntoEvent, kDropDownEvent, kSelectedIndexChangedEvent,
  kChangeEvent
};
enum : long { kDropDownCombo = 0, kSimpleCombo = 1, kDropDownList = 2 };

inline const wchar_t kSource[] = L"Korrin控件组 - 组合框";

// The height of a list row: the text height of a blank in the container's ambient font
// (9-point 宋体), plus 2.
inline long RowHeight() {
  return WithAmbientFont([](HDC dc) {
    SIZE blank{};
    GetTextExtentPoint32A(dc, " ", 1, &blank);
    return blank.cy + 2;
  });
}

inline LPARAM At(int x, int y) {
  return MAKELPARAM(static_cast<WORD>(static_cast<short>(x)), static_cast<WORD>(static_cast<short>(y)));
}

class ComboBoxTest : public ::testing::Test, protected ItemListCalls {
 protected:
  ComboBoxTest() : ItemListCalls(container, {kList, kItemData, kListCount, kAddItem}) {}

  void Site(RECT position = RECT{10, 10, 160, 31}, bool userMode = true, IPropertyBag* saved = nullptr) {
    control = library.Create(CLSID_vmComboBox);
    ASSERT_TRUE(control);
    TestContainer::Options options;
    options.userMode = userMode;
    options.position = position;
    options.saved = saved;
    ASSERT_EQ(S_OK, container.Site(control.get(), options));
  }

  // A press on the control's button and its release: the list opens and takes the capture.
  HWND PressButton() {
    RECT client{};
    GetClientRect(Window(), &client);
    const LPARAM at = At(client.right - 8, client.bottom / 2);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, at);
    Send(WM_LBUTTONUP, 0, at);
    return OpenList();
  }
  std::wstring GetText(DISPID id) {
    Variant v;
    EXPECT_EQ(S_OK, Get(Control(), id, v).hr);
    return v.Text();
  }
  CallResult PutText(DISPID id, const wchar_t* text) {
    Variant v(text);
    return Put(Control(), id, v);
  }

  OleApartment ole;
  ControlLibraryFile library{L"VelmoComboBox.ocx"};
  TestContainer container;
  ComRef<IUnknown> control;
};

}  // namespace albrix::test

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
#include "OleApartment.h"
#include "TestContainer.h"
#include "VelmoComboBox.h"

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
  FONTDESC desc{};
  desc.cbSizeofstruct = sizeof desc;
  desc.lpstrName = const_cast<LPOLESTR>(L"宋体");
  desc.cySize.Lo = 90000;
  desc.sWeight = FW_NORMAL;
  desc.sCharset = GB2312_CHARSET;
  ComRef<IFont> font;
  OleCreateFontIndirect(&desc, IID_IFont, font.put_void());
  HFONT handle = nullptr;
  if (font) font->get_hFont(&handle);
  HDC screen = GetDC(nullptr);
  const HGDIOBJ old = SelectObject(screen, handle);
  SIZE blank{};
  GetTextExtentPoint32A(screen, " ", 1, &blank);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  return blank.cy + 2;
}

inline BOOL CALLBACK FindOpenList(HWND window, LPARAM found) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  if (std::wstring(name) != L"Velmo.vmComboBox.List" || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// The open drop-down list of this thread, if any.
inline HWND OpenList() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindOpenList, reinterpret_cast<LPARAM>(&found));
  return found;
}

inline LPARAM At(int x, int y) {
  return MAKELPARAM(static_cast<WORD>(static_cast<short>(x)), static_cast<WORD>(static_cast<short>(y)));
}

class ComboBoxTest : public ::testing::Test {
 protected:
  void Site(RECT position = RECT{10, 10, 160, 31}, bool userMode = true, IPropertyBag* saved = nullptr) {
    control = library.Create(CLSID_vmComboBox);
    ASSERT_TRUE(control);
    TestContainer::Options options;
    options.userMode = userMode;
    options.position = position;
    options.saved = saved;
    ASSERT_EQ(S_OK, container.Site(control.get(), options));
  }

  IDispatch* Control() const { return container.Control(); }
  HWND Window() const { return container.ControlWindow(); }

  long GetLong(DISPID id) {
    Variant v;
    EXPECT_EQ(S_OK, Get(Control(), id, v).hr);
    EXPECT_EQ(S_OK, VariantChangeType(&v, &v, 0, VT_I4));
    return v.lVal;
  }
  bool GetBool(DISPID id) {
    Variant v;
    EXPECT_EQ(S_OK, Get(Control(), id, v).hr);
    return v.vt == VT_BOOL && v.boolVal != VARIANT_FALSE;
  }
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
  CallResult GetAt(DISPID id, long index, Variant& result) {
    Variant arg(index);
    return Invoke(Control(), id, DISPATCH_PROPERTYGET, &arg, 1, &result);
  }
  // An indexed property write; DISPPARAMS hold the value first, then the index.
  CallResult PutAt(DISPID id, long index, VARIANT& value) {
    VARIANT args[2];
    args[0] = value;
    VariantInit(&args[1]);
    args[1].vt = VT_I4;
    args[1].lVal = index;
    return Invoke(Control(), id, DISPATCH_PROPERTYPUT, args, 2, nullptr);
  }
  std::wstring ListAt(long index) {
    Variant v;
    EXPECT_EQ(S_OK, GetAt(kList, index, v).hr);
    return v.Text();
  }
  long ItemDataAt(long index) {
    Variant v;
    EXPECT_EQ(S_OK, GetAt(kItemData, index, v).hr);
    return v.lVal;
  }
  CallResult SetItemData(long index, long value) {
    Variant v(value);
    return PutAt(kItemData, index, v);
  }
  CallResult AddItem(const wchar_t* text) {
    Variant arg(text);
    return Invoke(Control(), kAddItem, DISPATCH_METHOD, &arg, 1, nullptr);
  }
  CallResult AddItemAt(const wchar_t* text, long index) {
    VARIANT args[2];
    VariantInit(&args[0]);
    args[0].vt = VT_I4;
    args[0].lVal = index;
    Variant item(text);
    args[1] = item;
    return Invoke(Control(), kAddItem, DISPATCH_METHOD, args, 2, nullptr);
  }
  void AddItems(long count, const wchar_t* prefix = L"项目") {
    for (long i = 0; i < count; ++i) ASSERT_EQ(S_OK, AddItem((prefix + std::to_wstring(i)).c_str()).hr);
  }
  CallResult CallMethod(DISPID id, long argument) {
    Variant arg(argument);
    return Invoke(Control(), id, DISPATCH_METHOD, &arg, 1, nullptr);
  }
  std::vector<std::wstring> Items() {
    std::vector<std::wstring> items;
    const long count = GetLong(kListCount);
    for (long i = 0; i < count; ++i) items.push_back(ListAt(i));
    return items;
  }
  std::size_t Count(DISPID event) { return container.Events().Count(event); }
  // The Long argument of each event of one kind, in order.
  std::vector<long> Arguments(DISPID event) {
    std::vector<long> values;
    for (const RecordedEvent& e : container.Events().Events())
      if (e.id == event && !e.args.empty()) values.push_back(e.args[0].lVal);
    return values;
  }
  LRESULT Send(UINT message, WPARAM wp = 0, LPARAM lp = 0) { return SendMessageW(Window(), message, wp, lp); }

  OleApartment ole;
  ControlLibraryFile library{L"VelmoComboBox.ocx"};
  TestContainer container;
  ComRef<IUnknown> control;
};

}  // namespace albrix::test

#pragma once
// The calls tests make on a hosted list control (the list box, the combo box) by member
// identifier: numbers and flags read and written, indexed properties, the item members, and
// the events it raised. Each control passes its own identifiers of the item members.
#include <windows.h>
#include <olectl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ComRef.h"
#include "DispatchCalls.h"
#include "TestContainer.h"

namespace albrix::test {

// The test container's ambient font (9-point 宋体), as the controls take it.
inline ComRef<IFont> AmbientFont() {
  FONTDESC desc{};
  desc.cbSizeofstruct = sizeof desc;
  desc.lpstrName = const_cast<LPOLESTR>(L"宋体");
  desc.cySize.Lo = 90000;
  desc.sWeight = FW_NORMAL;
  desc.sCharset = GB2312_CHARSET;
  ComRef<IFont> font;
  OleCreateFontIndirect(&desc, IID_IFont, font.put_void());
  return font;
}

// Measures with the ambient font selected into a screen context.
template <class Measure>
auto WithAmbientFont(Measure measure) {
  const ComRef<IFont> font = AmbientFont();
  HFONT handle = nullptr;
  if (font) font->get_hFont(&handle);
  HDC screen = GetDC(nullptr);
  const HGDIOBJ old = SelectObject(screen, handle);
  const auto result = measure(screen);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  return result;
}

class ItemListCalls {
 public:
  struct Members {
    DISPID list, itemData, listCount, addItem;
  };

  ItemListCalls(TestContainer& container, Members members) : container_(container), members_(members) {}

  IDispatch* Control() const { return container_.Control(); }
  HWND Window() const { return container_.ControlWindow(); }

  // A number (a Long, or a colour) read back.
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
  CallResult PutLong(DISPID id, long value) {
    Variant v(value);
    return Put(Control(), id, v);
  }
  CallResult PutBool(DISPID id, bool value) {
    Variant v(value);
    return Put(Control(), id, v);
  }
  // An indexed property read: List(i), ItemData(i), Selected(i).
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
  CallResult CallMethod(DISPID id, long argument) {
    Variant arg(argument);
    return Invoke(Control(), id, DISPATCH_METHOD, &arg, 1, nullptr);
  }

  std::wstring ListAt(long index) {
    Variant v;
    EXPECT_EQ(S_OK, GetAt(members_.list, index, v).hr);
    return v.Text();
  }
  long ItemDataAt(long index) {
    Variant v;
    EXPECT_EQ(S_OK, GetAt(members_.itemData, index, v).hr);
    return v.lVal;
  }
  CallResult SetItemData(long index, long value) {
    Variant v(value);
    return PutAt(members_.itemData, index, v);
  }
  CallResult AddItem(const wchar_t* text) {
    Variant arg(text);
    return Invoke(Control(), members_.addItem, DISPATCH_METHOD, &arg, 1, nullptr);
  }
  CallResult AddItemAt(const wchar_t* text, long index) {
    VARIANT args[2];
    VariantInit(&args[0]);
    args[0].vt = VT_I4;
    args[0].lVal = index;
    Variant item(text);
    args[1] = item;
    return Invoke(Control(), members_.addItem, DISPATCH_METHOD, args, 2, nullptr);
  }
  void AddItems(long count, const wchar_t* prefix = L"项目") {
    for (long i = 0; i < count; ++i) ASSERT_EQ(S_OK, AddItem((prefix + std::to_wstring(i)).c_str()).hr);
  }
  std::vector<std::wstring> Items() {
    std::vector<std::wstring> items;
    const long count = GetLong(members_.listCount);
    for (long i = 0; i < count; ++i) items.push_back(ListAt(i));
    return items;
  }

  // Sorted switched on at run time over three items out of order, each with its value and
  // the middle one current: the items in order with their values, no current item.
  void ExpectSortedAtRunTimeKeepsValuesAndDropsTheCurrentItem(DISPID sorted, DISPID listIndex) {
    for (const wchar_t* text : {L"乙", L"丙", L"甲"}) ASSERT_EQ(S_OK, AddItem(text).hr);
    for (long i = 0; i < 3; ++i) SetItemData(i, 10 + i);
    ASSERT_EQ(S_OK, PutLong(listIndex, 1).hr);
    ASSERT_EQ(S_OK, PutBool(sorted, true).hr);
    EXPECT_EQ(Items(), (std::vector<std::wstring>{L"丙", L"甲", L"乙"}));  // bing, jia, yi
    EXPECT_EQ((std::vector<long>{ItemDataAt(0), ItemDataAt(1), ItemDataAt(2)}), (std::vector<long>{11, 12, 10}));
    EXPECT_EQ(-1, GetLong(listIndex));
  }
  // At design time a Uniform put while themed changes nothing and tells the host nothing;
  // without the theme it takes.
  void ExpectUniformAtDesignTimeOnlyWithoutTheme(DISPID uniform, DISPID theme) {
    ASSERT_EQ(S_OK, PutBool(theme, true).hr);
    container_.ChangedProperties().clear();
    EXPECT_EQ(S_OK, PutBool(uniform, false).hr);
    EXPECT_TRUE(GetBool(uniform));
    EXPECT_TRUE(container_.ChangedProperties().empty());
    ASSERT_EQ(S_OK, PutBool(theme, false).hr);
    EXPECT_EQ(S_OK, PutBool(uniform, false).hr);
    EXPECT_FALSE(GetBool(uniform));
  }

  std::size_t Count(DISPID event) { return container_.Events().Count(event); }
  // The Long argument of each event of one kind, in order.
  std::vector<long> Arguments(DISPID event) {
    std::vector<long> values;
    for (const RecordedEvent& e : container_.Events().Events())
      if (e.id == event && !e.args.empty()) values.push_back(e.args[0].lVal);
    return values;
  }
  LRESULT Send(UINT message, WPARAM wp = 0, LPARAM lp = 0) { return SendMessageW(Window(), message, wp, lp); }

 private:
  TestContainer& container_;
  Members members_;
};

}  // namespace albrix::test

#pragma once
// A list box hosted in the test container, created from its library file without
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
#include "VelmoListBox.h"

namespace albrix::test {

// Member identifiers and events, as the type library gives them.
enum : DISPID {
  kItemSpace = 0x68030000, kAutoRefresh, kCheckBoxSkin, kSBStretchSkin, kSBTopSize, kMaskColor, kVSSkin, kSorted,
  kDisabledBackColor, kDisabledBorderColor, kUniform, kStyle, kSelected, kSelCount, kItemData, kIntegralHeight,
  kListIndex, kFocusStyle, kBorderColor, kDisabledTextColor, kTextColor, kHighLightTextColor, kHighLightColor,
  kTopIndex, kText, kNewIndex, kListCount, kList, kMouseIcon, kMousePointer, kBackColor, kHwnd,
  kGetHoverItem = 0x68030040, kAutoClick, kTheme,
  kRefresh = 0x6003002A, kAddItem = 0x60030033, kRemoveItem, kClear, kFindItem = 0x6003003E, kGetSelected,
  kEnabled = -514, kFont = -512, kShowAboutBox = -552
};
enum : DISPID {
  kClickEvent = 1, kDblClickEvent, kKeyDownEvent, kKeyPressEvent, kKeyUpEvent, kMouseDownEvent, kMouseMoveEvent,
  kMouseUpEvent, kScrollEvent, kItemClickEvent, kItemDBClickEvent, kMouseLeaveEvent, kMouseIntoEvent,
  kItemCheckEvent, kMouseHoverItemEvent
};
enum : long { kStand = 0, kCheck = 1, kMultipleSelect = 2 };

inline const wchar_t kSource[] = L"Korrin控件组 - 列表框";

// The text metrics of the container's ambient font (9-point 宋体), as the control measures them.
inline TEXTMETRICW AmbientTextMetrics() {
  return WithAmbientFont([](HDC dc) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    return metrics;
  });
}

inline long AmbientTextHeight() { return AmbientTextMetrics().tmHeight; }

class ListBoxTest : public ::testing::Test, protected ItemListCalls {
 protected:
  ListBoxTest() : ItemListCalls(container, {kList, kItemData, kListCount, kAddItem}) {}

  // Sites a new control of the given client size (the default shows `rows` rows of the
  // ambient font with ItemSpace 2).
  void Site(SIZE size, bool userMode = true, IPropertyBag* saved = nullptr) {
    control = library.Create(CLSID_vmListBox);
    ASSERT_TRUE(control);
    TestContainer::Options options;
    options.userMode = userMode;
    options.position = RECT{10, 10, 10 + size.cx, 10 + size.cy};
    options.saved = saved;
    ASSERT_EQ(S_OK, container.Site(control.get(), options));
  }
  void SiteRows(long rows, bool userMode = true) { Site(SIZE{150, HeightForRows(rows)}, userMode); }
  static long RowHeight() { return AmbientTextHeight() + 2; }
  static long HeightForRows(long rows) { return rows * RowHeight() + 6; }

  SIZE ClientSize() const {
    RECT r{};
    GetClientRect(Window(), &r);
    return SIZE{r.right, r.bottom};
  }

  bool SelectedAt(long index) {
    Variant v;
    EXPECT_EQ(S_OK, GetAt(kSelected, index, v).hr);
    return v.vt == VT_BOOL && v.boolVal != VARIANT_FALSE;
  }
  CallResult SetSelected(long index, bool selected) {
    Variant v(selected);
    return PutAt(kSelected, index, v);
  }
  std::vector<long> SelectedItems() {
    Variant v;
    EXPECT_EQ(S_OK, Invoke(Control(), kGetSelected, DISPATCH_METHOD, nullptr, 0, &v).hr);
    std::vector<long> items;
    EXPECT_EQ(VT_ARRAY | VT_I4, v.vt);
    if (v.vt != (VT_ARRAY | VT_I4)) return items;
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(v.parray, 1, &lower);
    SafeArrayGetUBound(v.parray, 1, &upper);
    for (LONG i = lower; i <= upper; ++i) {
      long value = 0;
      SafeArrayGetElement(v.parray, &i, &value);
      items.push_back(value);
    }
    return items;
  }

  OleApartment ole;
  ControlLibraryFile library{L"VelmoListBox.ocx"};
  TestContainer container;
  ComRef<IUnknown> control;
};

}  // namespace albrix::test

// The type library each scroll-bar library carries, read back as any host reads it and
// compared with the published table of members, events and identities.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ComRef.h"
#include "ScrollBarCases.h"
#include "support/TypeLibReader.h"

namespace albrix::test {
namespace {

// The dispatch interface's members in the order the type library lists them, each with its DISPID,
// access kinds, type name and help string. -552 is the standard about-box DISPID. Theme's help
// string is null here, and each case passes its own themeHelp to ExpectMembers next to this table.
const std::vector<Member> kMembers = {
    {L"Enabled", 0x6803000E, kGet | kLet, L"VARIANT_BOOL", L"返回/设置一个值，决定一个对象是否响应用户生成事件。"},
    {L"Refresh", 0x6003000F, kMethod, L"", L"强制完全重画一个对象。"},
    {L"MaskColor", 0x6803000D, kGet | kLet, L"OLE_COLOR", L"返回/设置指定在Skin中的透明区域的颜色。"},
    {L"MouseIcon", 0x6803000C, kGet | kSet, L"IPictureDisp*", L"设置一个自定义鼠标图标。"},
    {L"MousePointer", 0x6803000B, kGet | kLet, L"MousePointerConstants",
     L"返回/设置当鼠标经过对象某一部分时鼠标的指针类型。"},
    {L"hwnd", 0x6803000A, kGet, L"long", L"返回一个句柄到(from Microsoft Windows)一个对象的窗口。"},
    {L"Min", 0x68030009, kGet | kLet, L"long", L"返回/设置 Value 属性最小值。"},
    {L"Max", 0x68030008, kGet | kLet, L"long", L"返回/设置 Value 属性最大值。"},
    {L"Value", 0x68030007, kGet | kLet, L"long",
     L"返回/设置滚动条的当前位置，其返回值始终介于 Max 和 Min 属性值之间，包括这两个值。 "},
    {L"LargeChange", 0x68030006, kGet | kLet, L"long",
     L"返回/设置当用户单击滚动条和滚动箭头之间的区域时，Value 属性值的改变量。"},
    {L"Skin", 0x68030005, kGet | kSet, L"IPictureDisp*", L"返回/设置滚动条的外观图片。"},
    {L"SmallChange", 0x68030004, kGet | kLet, L"long", L"返回/设置当用户单击滚动箭头时，控件的 Value 属性值的改变量"},
    {L"Uniform", 0x68030003, kGet | kLet, L"VARIANT_BOOL",
     L"返回/设置一个值，决定控件是使用公用的外观还是使用自己的外观。"},
    {L"BarTopSize", 0x68030002, kGet | kLet, L"long", L"返回/设置滑块端边的尺寸。"},
    {L"Fold", 0x68030001, kGet | kLet, L"long", L""},
    {L"ShowAboutBox", -552, kMethod, L"", L"显示控件的关于对话框"},
    {L"WatchWheel", 0x6003001F, kMethod, L"long*",
     L"对指定的窗口进行鼠标滚轮事件监视。启用后此方法后，当指定的窗口收到鼠标滚轮消息时，滚动条的值会相应改变。"},
    {L"StretchSkin", 0x68030000, kGet | kLet, L"VARIANT_BOOL",
     L"返回/设置控件绘制滚动框和滚动区域背景时是进行缩放还平铺"},
    {L"Theme", 0x68030020, kGet | kLet, L"VARIANT_BOOL", nullptr},
};

// The events in order, with the argument types of each event joined by commas. The test's name
// expects every argument to be by reference, so KeyDown takes two short*.
const std::vector<Event> kEvents = {
    {L"KeyDown", L"short*,short*", L"当用户在拥有焦点的对象上按下任意键时发生。"},
    {L"KeyPress", L"short*", L"当用户按下和释放 ANSI 键时发生。"},
    {L"KeyUp", L"short*,short*", L"当用户在拥有焦点的对象上释放键时发生。"},
    {L"Change", L"", L"该事件在移动滚动条的滚动框部分进行滚动或通过代码改变 Value 属性的设置时发生。"},
    {L"Scroll", L"", L"当滚动框被重新定位或滚动时此事件发生。"},
};

// The type library is read straight from the library file with REGKIND_NONE, so these tests
// neither need nor change any registration.
class ScrollBarTypeLibTest : public ::testing::TestWithParam<BarCase> {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp stops the test body from running, so every test can use typeLib
    // without checking it.
    ASSERT_EQ(S_OK, LoadTypeLibEx(GetParam().file, REGKIND_NONE, typeLib.put()));
  }
  ComRef<ITypeLib> typeLib;
};

TEST_P(ScrollBarTypeLibTest, LibraryIdentityAndVersion) {
  // GetLibAttr allocates the attributes, which must go back through ReleaseTLibAttr. The checks
  // above the release use EXPECT, so the release always runs.
  TLIBATTR* attributes = nullptr;
  ASSERT_EQ(S_OK, typeLib->GetLibAttr(&attributes));
  EXPECT_TRUE(IsEqualGUID(*GetParam().libid, attributes->guid));
  EXPECT_EQ(1, attributes->wMajorVerNum);
  EXPECT_EQ(1, attributes->wMinorVerNum);
  EXPECT_EQ(0x409u, attributes->lcid);
  typeLib->ReleaseTLibAttr(attributes);
}

TEST_P(ScrollBarTypeLibTest, ClassNamesItsDualInterfaceAndItsEventInterface) {
  ComRef<ITypeInfo> coclass;
  ASSERT_EQ(S_OK, typeLib->GetTypeInfoOfGuid(*GetParam().clsid, coclass.put()));
  TYPEATTR* attributes = nullptr;
  coclass->GetTypeAttr(&attributes);
  EXPECT_EQ(TKIND_COCLASS, attributes->typekind);
  EXPECT_TRUE(attributes->wTypeFlags & TYPEFLAG_FCONTROL);
  ASSERT_EQ(2, attributes->cImplTypes);
  coclass->ReleaseTypeAttr(attributes);
  // These are parallel arrays indexed by the implemented-type index. Entry 0 is the default
  // incoming interface and entry 1 is the default source, that is, the events.
  const IID* expected[] = {GetParam().dispatch, GetParam().events};
  const int flags[] = {IMPLTYPEFLAG_FDEFAULT, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE};
  const wchar_t* names[] = {GetParam().dispatchName, GetParam().eventsName};
  for (UINT i = 0; i < 2; ++i) {
    INT implFlags = 0;
    ComRef<ITypeInfo> implemented = Implemented(coclass.get(), i, &implFlags);
    ASSERT_TRUE(implemented);
    EXPECT_EQ(flags[i], implFlags);
    TYPEATTR* implementedAttributes = nullptr;
    implemented->GetTypeAttr(&implementedAttributes);
    EXPECT_TRUE(IsEqualGUID(*expected[i], implementedAttributes->guid)) << i;
    EXPECT_EQ(TKIND_DISPATCH, implementedAttributes->typekind);
    if (i == 0) {
      // Only the incoming interface has to be dual. The event interface is checked as a plain
      // dispinterface.
      EXPECT_TRUE(implementedAttributes->wTypeFlags & TYPEFLAG_FDUAL);
    }
    implemented->ReleaseTypeAttr(implementedAttributes);
    std::wstring name;
    // MEMBERID_NIL asks for the documentation of the type itself rather than of one of its
    // members, which here gives the interface's name.
    Documentation(implemented.get(), MEMBERID_NIL, &name);
    EXPECT_EQ(names[i], name);
  }
}

TEST_P(ScrollBarTypeLibTest, MembersInOrderWithIdentifiersAccessTypesAndHelpStrings) {
  ComRef<ITypeInfo> dispatch;
  ASSERT_EQ(S_OK, typeLib->GetTypeInfoOfGuid(*GetParam().dispatch, dispatch.put()));
  ExpectMembers(dispatch.get(), kMembers, GetParam().themeHelp);
}

TEST_P(ScrollBarTypeLibTest, EventsNumberedInOrderWithArgumentsByReference) {
  ComRef<ITypeInfo> events;
  ASSERT_EQ(S_OK, typeLib->GetTypeInfoOfGuid(*GetParam().events, events.put()));
  ExpectEvents(events.get(), kEvents);
}

// Both bars are checked against the same kMembers and kEvents tables, so the two libraries must
// publish the same members and events.
INSTANTIATE_TEST_SUITE_P(Bars, ScrollBarTypeLibTest, ::testing::Values(kVSBar, kHSBar), CaseName);

}  // namespace
}  // namespace albrix::test

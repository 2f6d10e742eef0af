// The type library of VelmoListBox read back as any host reads it and compared with the
// published table: identity, members, events, enumerations and the two classes.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ComRef.h"
#include "ListBoxTesting.h"
#include "support/TypeLibFixture.h"

namespace albrix::test {
namespace {

// The dual interface's members in the order the type library lists them, which is not the order of
// their identifiers. Each entry gives the name, dispatch identifier, access (kGet, kLet, kSet or
// kMethod), parameter types and help string. ExpectMembers compares the interface against this
// list in order, so a member added to the control has to be placed here where the library puts it.
// Properties use 0x6803xxxx, methods 0x6003xxxx, and Enabled, Font and ShowAboutBox use the
// standard negative identifiers.
const std::vector<Member> kMembers = {
    {L"hwnd", 0x6803001F, kGet, L"long", L"返回控件的窗口句柄。"},
    {L"BackColor", 0x6803001E, kGet | kLet, L"OLE_COLOR", L"返回/设置对象的背景颜色。"},
    {L"Enabled", -514, kGet | kLet, L"VARIANT_BOOL", L"返回/设置一个值，确定控件是否能够对用户产生的事件作出反应。"},
    {L"MousePointer", 0x6803001D, kGet | kLet, L"MousePointerConstants", L"返回/设置运行时当鼠标移动到对象上时，被显示的鼠标指针的类型"},
    {L"MouseIcon", 0x6803001C, kGet | kSet, L"IPictureDisp*", L"返回/设置自定义的鼠标图标。"},
    {L"Font", -512, kGet | kSet, L"IFontDisp*", L"返回/设置控件的字体。"},
    {L"Refresh", 0x6003002A, kMethod, L"", L"强制完全重绘对象。"},
    {L"AddItem", 0x60030033, kMethod, L"BSTR*,long*", L"将项目添加到 ListBox 控件"},
    {L"RemoveItem", 0x60030034, kMethod, L"long", L"从项目列表中删除指定的项。"},
    {L"Clear", 0x60030035, kMethod, L"", L"清除列表中的所有项目"},
    {L"List", 0x6803001B, kGet | kLet, L"BSTR", L"返回/设置控件的列表的项目。"},
    {L"ListCount", 0x6803001A, kGet, L"long", L"返回/设置列表中的项目数量。"},
    {L"NewIndex", 0x68030019, kGet, L"long", L"返回最近加入项的索引。"},
    {L"Text", 0x68030018, kGet, L"BSTR", L"返回当前选择的列表项目文本"},
    {L"TopIndex", 0x68030017, kGet | kLet, L"long", L"返回/设置一个值，该值指定哪个项被显示在顶部位置。"},
    {L"HighLightColor", 0x68030016, kGet | kLet, L"OLE_COLOR", L"返回/设置控件的高亮颜色。"},
    {L"HighLightTextColor", 0x68030015, kGet | kLet, L"OLE_COLOR", L"返回/设置高亮文本颜色。"},
    {L"TextColor", 0x68030014, kGet | kLet, L"OLE_COLOR", L"返回/设置列表项文本颜色。"},
    {L"DisabledTextColor", 0x68030013, kGet | kLet, L"OLE_COLOR", L"返回/设置控件在无效状态时的文本颜色。"},
    {L"BorderColor", 0x68030012, kGet | kLet, L"OLE_COLOR", L"返回/设置控件边框的颜色"},
    {L"FocusStyle", 0x68030011, kGet | kLet, L"vmLBFocusStyleConst", L"返回/设置焦点矩形的风格"},
    {L"ListIndex", 0x68030010, kGet | kLet, L"long", L"返回/设置当前选择项目的索引"},
    {L"IntegralHeight", 0x6803000F, kGet | kLet, L"VARIANT_BOOL", L"返回/设置一个值，指示控件是否显示部分项目。"},
    {L"ItemData", 0x6803000E, kGet | kLet, L"long", L"返回/设置 控件中每个项目具体的编号"},
    {L"SelCount", 0x6803000D, kGet, L"long", L"返回列表中被选中项的数量。"},
    {L"Selected", 0x6803000C, kGet | kLet, L"VARIANT_BOOL", L"返回/设置一个项的选择状态。"},
    {L"Style", 0x6803000B, kGet | kLet, L"vmLBStyleConst", L"返回/设置列表框风格。"},
    {L"Uniform", 0x6803000A, kGet | kLet, L"VARIANT_BOOL", L"返回/设置控件是否使用公用的皮肤方案。"},
    {L"DisabledBorderColor", 0x68030009, kGet | kLet, L"OLE_COLOR", L"返回/设置控件在无效状态时的边框颜色。"},
    {L"DisabledBackColor", 0x68030008, kGet | kLet, L"OLE_COLOR", L"返回/设置控件在无效状态时的背景颜色。"},
    {L"Sorted", 0x68030007, kGet | kLet, L"VARIANT_BOOL", L"返回/设置是否对列表项进行排序。"},
    {L"VSSkin", 0x68030006, kGet | kSet, L"IPictureDisp*", L"返回/设置滚动条的皮肤图像。"},
    {L"MaskColor", 0x68030005, kGet | kLet, L"OLE_COLOR", L"返回/设置皮肤图像中的屏蔽色。"},
    {L"SBTopSize", 0x68030004, kGet | kLet, L"long", L"滚动条滚动块端点大小。"},
    {L"SBStretchSkin", 0x68030003, kGet | kLet, L"VARIANT_BOOL", L"滚动条皮肤绘制方式。"},
    {L"CheckBoxSkin", 0x68030002, kGet | kSet, L"IPictureDisp*", L"返回/设置项目复选框的颜色"},
    {L"FindItem", 0x6003003E, kMethod, L"BSTR*,VARIANT_BOOL*,long*,long*", L"在列表中查找匹配的项目"},
    {L"GetSelected", 0x6003003F, kMethod, L"SAFEARRAY(long)*", L"获取当前被选择的所有项目数组。"},
    {L"AutoRefresh", 0x68030001, kGet | kLet, L"VARIANT_BOOL", L"返回/设置一个值，决定当一些影响外观的属性值改变时是否立即更新控件。"},
    {L"ShowAboutBox", -552, kMethod, L"", L"显示控件的关于对话框"},
    {L"ItemSpace", 0x68030000, kGet | kLet, L"long", L"返回/设置项目音的间距大小"},
    {L"AutoClick", 0x68030041, kGet | kLet, L"VARIANT_BOOL", L"返回/设置一个值，决定当ListIndex改变时是否自动触发ItemClick事件"},
    {L"GetHoverItem", 0x68030040, kGet | kLet, L"VARIANT_BOOL", L"返回/设置是否自动触发MouseHoverItem事件，以便实时获取鼠标经过的项目索引。"},
    {L"Theme", 0x68030042, kGet | kLet, L"VARIANT_BOOL", L"返回/设置一个值，决定控件是否使用桌面主题外观。"},
};

// The event interface's events in order, each with its argument types and help string. The test
// expects them numbered by position: Click is 1 and MouseHoverItem is 15, which matches
// kClickEvent through kMouseHoverItemEvent in ListBoxTesting.h. Each argument is passed by
// reference, so every argument type ends in an asterisk.
const std::vector<Event> kEvents = {
    {L"Click", L"", L"用户在对象上按下然后释放一个鼠标按钮时发生。"},
    {L"DblClick", L"", L"当在一个对象上按下和释放鼠标按钮并再次按下和释放鼠标按钮时，该事件发生。"},
    {L"KeyDown", L"short*,short*", L"当对象具有焦点时按下 一个键时发生。"},
    {L"KeyPress", L"short*", L"当用户按下和松开一个 ANSI 键时发生。"},
    {L"KeyUp", L"short*,short*", L"当对象具有焦点时松开一个键时发生"},
    {L"MouseDown", L"short*,short*,float*,float*", L"按下鼠标按钮时发生。"},
    {L"MouseMove", L"short*,short*,float*,float*", L"当鼠标在控件中移动时发生。"},
    {L"MouseUp", L"short*,short*,float*,float*", L"在控件上释放鼠标按钮时发生。"},
    {L"Scroll", L"", L"当单击控件或使用键盘移动控件上的滑块时发生。"},
    {L"ItemClick", L"long*", L"当项目被单击时发生。"},
    {L"ItemDBClick", L"long*", L"在项目上双击时产生"},
    {L"MouseLeave", L"", L"当鼠标从控件中离开时发生。"},
    {L"MouseInto", L"", L"当鼠标首次进入控件窗口范围内时发生"},
    {L"ItemCheck", L"long*", L"当项目中的复选框的值发生改变时发生。"},
    {L"MouseHoverItem", L"long*", L"如果已设置GetHoverItem属性，则当鼠标经过一个新的项目时发生。"},
};

// {9BEDC12B-D0CE-4C2C-91C4-6592C0FB44F1}, {2353C772-1BDC-4D14-8DCB-AD30C64D83A5}
constexpr GUID kStyleEnum{0x9BEDC12B, 0xD0CE, 0x4C2C, {0x91, 0xC4, 0x65, 0x92, 0xC0, 0xFB, 0x44, 0xF1}};
constexpr GUID kFocusStyleEnum{0x2353C772, 0x1BDC, 0x4D14, {0x8D, 0xCB, 0xAD, 0x30, 0xC6, 0x4D, 0x83, 0xA5}};
// The library's identity. LibraryIdentityAndVersion checks it together with version 1.2, the same
// version the registration test gives with LIBID_VelmoListBox.
constexpr GUID kLibrary{0x53398B58, 0xC44D, 0x4A58, {0x81, 0x07, 0x2E, 0x4F, 0x4D, 0xCC, 0xB1, 0x9D}};
// This must equal CLSID_vmListBox from the control's header, so that creation by class and the
// type library agree.
constexpr GUID kClass{0x9D6BCF78, 0xD0D8, 0x4C7A, {0x96, 0x14, 0x7A, 0x0A, 0x8A, 0xA1, 0x12, 0x18}};
// The control class names kDual as its interface and kEventInterface as its event source. Info()
// looks up both of them to read members and events.
constexpr GUID kDual{0x3E029C36, 0x3E64, 0x4B2B, {0xAA, 0x49, 0x8A, 0xBB, 0x0B, 0xE4, 0x40, 0xE5}};
constexpr GUID kEventInterface{0x8E6ED75C, 0xFC8E, 0x4AE1, {0x98, 0xF6, 0x34, 0xFF, 0xD5, 0x1E, 0x5A, 0xF3}};
// The property page class and the interface it names, which PropertyPageClassNamesItsInterface
// checks.
constexpr GUID kPage{0xD9F7774D, 0x04C0, 0x470B, {0xBA, 0x89, 0x85, 0x38, 0x94, 0x2B, 0x3D, 0x28}};
constexpr GUID kPageInterface{0x9C8C466F, 0x8581, 0x42DC, {0xA2, 0xAF, 0xDD, 0x43, 0xE0, 0x07, 0x55, 0xB4}};

// Every test reads the type library from the control's library file, the same way a host reads it.
// Nothing is registered first.
class ListBoxTypeLibTest : public TypeLibFixture {
 protected:
  void SetUp() override { Load(L"VelmoListBox.ocx"); }
};

TEST_F(ListBoxTypeLibTest, LibraryIdentityAndVersion) {
  ExpectLibrary(kLibrary, 1, 2);
  EXPECT_TRUE(IsEqualGUID(CLSID_vmListBox, kClass));
}

TEST_F(ListBoxTypeLibTest, ControlClassNamesItsDualInterfaceAndItsEventInterface) {
  ExpectControlClass(kClass, L"vmListBox", kDual, kEventInterface);
}

TEST_F(ListBoxTypeLibTest, PropertyPageClassNamesItsInterface) { ExpectPageClass(kPage, &kPageInterface); }

TEST_F(ListBoxTypeLibTest, MembersInOrderWithIdentifiersAccessTypesAndHelpStrings) {
  ComRef<ITypeInfo> dispatch = Info(kDual);
  ASSERT_TRUE(dispatch);
  ExpectMembers(dispatch.get(), kMembers);
}

// When the caller leaves out the last optional parameter, it defaults to -1. vmListBox::AddItem
// and FindItem also treat a missing pointer as -1, so a script that omits the index gets the same
// result either way.
TEST_F(ListBoxTypeLibTest, OptionalIndexesDefaultToMinusOne) {
  EXPECT_EQ(-1, LastDefault(kDual, kAddItem));
  EXPECT_EQ(-1, LastDefault(kDual, kFindItem));
}

TEST_F(ListBoxTypeLibTest, EventsNumberedInOrderWithArgumentsByReference) {
  ComRef<ITypeInfo> events = Info(kEventInterface);
  ASSERT_TRUE(events);
  ExpectEvents(events.get(), kEvents);
}

// The style values 0 to 2 match kStand, kCheck and kMultipleSelect in ListBoxTesting.h.
// put_FocusStyle stores values outside the 0 to 3 range as well.
TEST_F(ListBoxTypeLibTest, EnumerationsCarryTheirNamesAndValues) {
  EXPECT_EQ(Enumeration(kStyleEnum),
            (std::make_pair(std::wstring(L"vmLBStyleConst"), EnumValues{{L"Stand", 0}, {L"Check", 1}, {L"MultipleSelect", 2}})));
  EXPECT_EQ(Enumeration(kFocusStyleEnum),
            (std::make_pair(std::wstring(L"vmLBFocusStyleConst"),
                            EnumValues{{L"Stand", 0}, {L"Rectangle", 1}, {L"Line", 2}, {L"None", 3}})));
}

}  // namespace
}  // namespace albrix::test

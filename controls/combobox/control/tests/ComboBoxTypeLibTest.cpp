// The type library of VelmoComboBox read back as any host reads it and compared with the
// published table: identity, members, events, the default event, enumerations and the two classes.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ComRef.h"
#include "ComboBoxTesting.h"
#include "support/TypeLibFixture.h"

namespace albrix::test {
namespace {

// The members the dual interface must show, in the order the type library lists them. Each entry
// gives the name, the member identifier, the access (kGet, kLet, kSet or kMethod), the type text
// and the help string. Properties sit in the 0x6803 range and methods in the 0x6003 range.
// Object-valued properties such as Font, MouseIcon and the two skins pair kGet with kSet
// (assignment by reference); the others pair kGet with kLet. ListCount and NewIndex are read-only.
const std::vector<Member> kMembers = {
    {L"BackColor", 0x68030020, kGet | kLet, L"OLE_COLOR", L"返回/设置对象的背景颜色。"},
    {L"Enabled", 0x6803001F, kGet | kLet, L"VARIANT_BOOL", L"返回/设置一个值，确定控件是否能够对用户产生的事件作出反应。"},
    {L"BorderStyle", 0x6803001E, kGet | kLet, L"vmCMBBorderStyleConst", L"返回/设置控件边框的样式。"},
    {L"Refresh", 0x60030021, kMethod, L"", L"强制完全重绘对象。"},
    {L"ItemData", 0x6803001D, kGet | kLet, L"long", L"返回/设置 控件中每个项目具体的编号"},
    {L"List", 0x6803001C, kGet | kLet, L"BSTR", L"返回/设置控件的列表的项目。"},
    {L"ListCount", 0x6803001B, kGet, L"long", L"返回/设置列表中的项目数量。"},
    {L"ListIndex", 0x6803001A, kGet | kLet, L"long", L"返回/设置当前选择项目的索引"},
    {L"NewIndex", 0x68030019, kGet, L"long", L"返回最近加入项的索引。"},
    {L"Style", 0x68030018, kGet | kLet, L"vmCMBStyleConst", L"返回/设置组合框的风格：0 下拉组合框，1 简单组合框，2 下拉列表框。"},
    {L"SelText", 0x68030017, kGet | kLet, L"BSTR", L"返回/设置当前所选择的文本。"},
    {L"SelLength", 0x68030016, kGet | kLet, L"long", L"返回/设置所选择的字符数。"},
    {L"SelStart", 0x68030015, kGet | kLet, L"long", L"返回/设置所选择文本的起始点。"},
    {L"Text", 0x68030014, kGet | kLet, L"BSTR", L"返回/设置文本内容"},
    {L"Font", 0x68030013, kGet | kSet, L"IFontDisp*", L"返回/设置控件的字体。"},
    {L"MousePointer", 0x68030012, kGet | kLet, L"MousePointerConstants", L"返回/设置运行时当鼠标移动到对象上时，被显示的鼠标指针的类型"},
    {L"MouseIcon", 0x68030011, kGet | kSet, L"IPictureDisp*", L"返回/设置自定义的鼠标图标。"},
    {L"DownButtonSkin", 0x68030010, kGet | kSet, L"IPictureDisp*", L"返回/设置下拉按钮的皮肤图像。"},
    {L"VSSkin", 0x6803000F, kGet | kSet, L"IPictureDisp*", L"返回/设置滚动条的皮肤图像。"},
    {L"TextColor", 0x6803000E, kGet | kLet, L"OLE_COLOR", L"返回/设置列表项文本颜色。"},
    {L"BorderColor", 0x6803000D, kGet | kLet, L"OLE_COLOR", L"返回/设置控件边框的颜色"},
    {L"Sorted", 0x6803000C, kGet | kLet, L"VARIANT_BOOL", L"返回/设置是否对列表项进行排序。"},
    {L"AutoRefresh", 0x6803000B, kGet | kLet, L"VARIANT_BOOL", L"返回/设置一个值，决定当一些影响外观的属性值改变时是否立即更新控件。"},
    {L"ShowItemCount", 0x6803000A, kGet | kLet, L"long", L"返回/设置下拉列表最多可显示的项目数量"},
    {L"AddItem", 0x60030040, kMethod, L"BSTR*,long*", L"将项目添加到 ComboBox 控件"},
    {L"RemoveItem", 0x60030041, kMethod, L"long", L"从项目列表中删除指定的项。"},
    {L"MaskColor", 0x68030009, kGet | kLet, L"OLE_COLOR", L"返回/设置皮肤图像中的屏蔽色。"},
    {L"SBTopSize", 0x68030008, kGet | kLet, L"long", L"滚动条滚动块端点大小。"},
    {L"SBStretchSkin", 0x68030007, kGet | kLet, L"VARIANT_BOOL", L"滚动条皮肤绘制方式。"},
    {L"Clear", 0x60030043, kMethod, L"", L"清除列表中的所有项目"},
    {L"HighLightColor", 0x68030006, kGet | kLet, L"OLE_COLOR", L"返回/设置控件的高亮颜色。"},
    {L"HighLightTextColor", 0x68030005, kGet | kLet, L"OLE_COLOR", L"返回/设置高亮文本颜色。"},
    {L"DisabledBackColor", 0x68030004, kGet | kLet, L"OLE_COLOR", L"返回/设置控件在无效状态时的背景颜色。"},
    {L"DisabledBorderColor", 0x68030003, kGet | kLet, L"OLE_COLOR", L"返回/设置控件在无效状态时的边框颜色。"},
    {L"DisabledTextColor", 0x68030002, kGet | kLet, L"OLE_COLOR", L"返回/设置控件在无效状态时的文本颜色。"},
    {L"Matching", 0x68030001, kGet | kLet, L"vmCMBMatcheConst", L"返回/设置当文本框中的内容改变时如何处理下拉列表。"},
    {L"FindItem", 0x60030044, kMethod, L"BSTR*,VARIANT_BOOL*,long*,long*", L"在列表中查找匹配的项目"},
    {L"Uniform", 0x68030000, kGet | kLet, L"VARIANT_BOOL", L"返回/设置是否使用公用皮肤资源。"},
    {L"Theme", 0x68030045, kGet | kLet, L"VARIANT_BOOL", L"返回/设置一个值，决定控件外观是否与系统主题相同"},
};

// The events in interface order. ComboBoxTesting.h numbers them from 1, so Scorll is 1 and Change
// is 14. The parameter text lists by-reference types, for example four pointers for each mouse
// event.
const std::vector<Event> kEvents = {
    {L"Scorll", L"", L"当滚动下拉列表时发生。"},
    {L"Click", L"", L"用户在对象上按下然后释放一个鼠标按钮时发生。"},
    {L"DblClick", L"", L"当在一个对象上按下和释放鼠标按钮并再次按下和释放鼠标按钮时，该事件发生。"},
    {L"KeyDown", L"short*,short*", L"当对象具有焦点时按下 一个键时发生。"},
    {L"KeyPress", L"short*", L"当用户按下和松开一个 ANSI 键时发生。"},
    {L"KeyUp", L"short*,short*", L"当对象具有焦点时松开一个键时发生"},
    {L"MouseDown", L"short*,short*,float*,float*", L"按下鼠标按钮时发生。"},
    {L"MouseMove", L"short*,short*,float*,float*", L"当鼠标在控件中移动时发生。"},
    {L"MouseUp", L"short*,short*,float*,float*", L"在控件上释放鼠标按钮时发生。"},
    {L"MouseLeave", L"", L"当鼠标从控件中离开时发生。"},
    {L"MouseInto", L"", L"当鼠标首次进入控件窗口范围内时发生"},
    {L"DropDown", L"", L"当下拉列表将要打开时发生。"},
    {L"SelectedIndexChanged", L"long*", L"当选择的项目改变时发生。"},
    {L"Change", L"", L"改变控件的文本框部分的正文。该事件仅在 Style 属性设置为 0 或 1 时，正文被改变或者通过代码改变了 Text 属性的设置时才会发生。"},
};

// {9B37A056-4468-485E-BD82-38B2D5872F31}, {9F5F4153-7FFD-4740-986A-76A3966D4FD2},
// {6A3D0E51-92C4-4B7F-8E1A-3C5B7D9F2E40}, {5C0F2B61-3E0A-4D67-9E55-7B1F4A86C201}
constexpr GUID kBorderStyleEnum{0x9B37A056, 0x4468, 0x485E, {0xBD, 0x82, 0x38, 0xB2, 0xD5, 0x87, 0x2F, 0x31}};
constexpr GUID kMatchingEnum{0x9F5F4153, 0x7FFD, 0x4740, {0x98, 0x6A, 0x76, 0xA3, 0x96, 0x6D, 0x4F, 0xD2}};
constexpr GUID kStyleEnum{0x6A3D0E51, 0x92C4, 0x4B7F, {0x8E, 0x1A, 0x3C, 0x5B, 0x7D, 0x9F, 0x2E, 0x40}};
constexpr GUID kPointerEnum{0x5C0F2B61, 0x3E0A, 0x4D67, {0x9E, 0x55, 0x7B, 0x1F, 0x4A, 0x86, 0xC2, 0x01}};
// The identities of the library, the control class, its dual and event interfaces and its property
// page. kClass must equal the CLSID_vmComboBox the control header declares.
constexpr GUID kLibrary{0x11E895B3, 0xBDAA, 0x468D, {0x9B, 0xA8, 0x0D, 0x64, 0x0E, 0x2A, 0xA7, 0x4C}};
constexpr GUID kClass{0x128BFF0C, 0x5B5E, 0x4FD1, {0x80, 0x28, 0x23, 0xE2, 0xD9, 0x63, 0xCC, 0x77}};
constexpr GUID kDual{0x56C4C4BF, 0xCDBA, 0x4F3C, {0x98, 0xA9, 0x76, 0x23, 0x2C, 0x64, 0x0F, 0x44}};
constexpr GUID kEventInterface{0xEE6F3254, 0x6CD2, 0x4D01, {0x9A, 0x03, 0x19, 0x0E, 0xF1, 0xB6, 0x65, 0x72}};
constexpr GUID kPage{0x91ECBA27, 0x134D, 0x4DAF, {0x90, 0x2C, 0x9C, 0xAA, 0xD0, 0x74, 0x9C, 0xF3}};

// Every test reads the type library embedded in VelmoComboBox.ocx, loaded in SetUp before the test
// body runs.
class ComboBoxTypeLibTest : public TypeLibFixture {
 protected:
  void SetUp() override { Load(L"VelmoComboBox.ocx"); }
};

TEST_F(ComboBoxTypeLibTest, LibraryIdentityAndVersion) {
  // Version 1.1, the same major and minor version the registration test registers.
  ExpectLibrary(kLibrary, 1, 1);
  EXPECT_TRUE(IsEqualGUID(CLSID_vmComboBox, kClass));
}

TEST_F(ComboBoxTypeLibTest, ControlClassNamesItsDualInterfaceAndItsEventInterface) {
  ExpectControlClass(kClass, L"vmComboBox", kDual, kEventInterface);
}

TEST_F(ComboBoxTypeLibTest, PropertyPageClassNamesItsInterface) { ExpectPageClass(kPage); }

TEST_F(ComboBoxTypeLibTest, MembersInOrderWithIdentifiersAccessTypesAndHelpStrings) {
  // The ASSERT stops the test before ExpectMembers is given a null type info when the dual
  // interface is missing.
  ComRef<ITypeInfo> dispatch = Info(kDual);
  ASSERT_TRUE(dispatch);
  ExpectMembers(dispatch.get(), kMembers);
}

TEST_F(ComboBoxTypeLibTest, OptionalIndexesDefaultToMinusOne) {
  // For both methods, the default of the last parameter (a long, according to kMembers) must be
  // -1.
  EXPECT_EQ(-1, LastDefault(kDual, kAddItem));
  EXPECT_EQ(-1, LastDefault(kDual, kFindItem));
}

TEST_F(ComboBoxTypeLibTest, ListIndexAndNewIndexAreNotBrowsable) {
  ComRef<ITypeInfo> dispatch = Info(kDual);
  TYPEATTR* attributes = nullptr;
  // cFuncs counts each accessor as its own function description. A property with get and let
  // therefore adds two descriptions under one member identifier.
  dispatch->GetTypeAttr(&attributes);
  const UINT count = attributes->cFuncs;
  dispatch->ReleaseTypeAttr(attributes);
  std::vector<std::wstring> hidden;
  for (UINT i = 0; i < count; ++i) {
    FUNCDESC* desc = nullptr;
    ASSERT_EQ(S_OK, dispatch->GetFuncDesc(i, &desc));
    std::wstring name;
    // The name is looked up by member identifier, so both accessors of one property give the same
    // name.
    Documentation(dispatch.get(), desc->memid, &name);
    if (desc->wFuncFlags & FUNCFLAG_FNONBROWSABLE) hidden.push_back(name);
    dispatch->ReleaseFuncDesc(desc);
  }
  // ListIndex appears twice because its get and its let each carry the non-browsable flag.
  // NewIndex appears once because it has only a get.
  EXPECT_EQ(hidden, (std::vector<std::wstring>{L"ListIndex", L"ListIndex", L"NewIndex"}));
}

TEST_F(ComboBoxTypeLibTest, EventsNumberedInOrderWithSelectedIndexChangedTheDefault) {
  ComRef<ITypeInfo> events = Info(kEventInterface);
  ASSERT_TRUE(events);
  ExpectEvents(events.get(), kEvents);
  std::vector<std::wstring> defaults;
  // The loop bound comes from the table. It relies on ExpectEvents having matched the interface to
  // kEvents first.
  for (UINT i = 0; i < kEvents.size(); ++i) {
    FUNCDESC* desc = nullptr;
    ASSERT_EQ(S_OK, events->GetFuncDesc(i, &desc));
    std::wstring name;
    Documentation(events.get(), desc->memid, &name);
    // Exactly one event may carry the UI-default flag, and it must be SelectedIndexChanged.
    if (desc->wFuncFlags & FUNCFLAG_FUIDEFAULT) defaults.push_back(name);
    events->ReleaseFuncDesc(desc);
  }
  EXPECT_EQ(defaults, (std::vector<std::wstring>{L"SelectedIndexChanged"}));
}

TEST_F(ComboBoxTypeLibTest, EnumerationsCarryTheirNamesAndValues) {
  // Each case pairs an enumeration's GUID with its expected name and its name/value list, in
  // order. MousePointerConstants runs 0 to 15 and then jumps to mpCustom at 99.
  const std::pair<const GUID*, std::pair<std::wstring, EnumValues>> cases[] = {
      {&kBorderStyleEnum,
       {L"vmCMBBorderStyleConst", {{L"None", 0}, {L"Flat", 1}, {L"Office", 2}, {L"OfficeXP", 3}, {L"Border3D", 4}}}},
      {&kMatchingEnum, {L"vmCMBMatcheConst", {{L"None", 0}, {L"Fill", 1}, {L"ShowList", 2}}}},
      {&kStyleEnum, {L"vmCMBStyleConst", {{L"DropDownCombo", 0}, {L"SimpleCombo", 1}, {L"DropDownList", 2}}}},
      {&kPointerEnum,
       {L"MousePointerConstants",
        {{L"mpDefault", 0}, {L"mpArrow", 1}, {L"mpCrosshair", 2}, {L"mpIbeam", 3}, {L"mpIconPointer", 4},
         {L"mpSizePointer", 5}, {L"mpSizeNESW", 6}, {L"mpSizeNS", 7}, {L"mpSizeNWSE", 8}, {L"mpSizeWE", 9},
         {L"mpUpArrow", 10}, {L"mpHourglass", 11}, {L"mpNoDrop", 12}, {L"mpArrowHourglass", 13},
         {L"mpArrowQuestion", 14}, {L"mpSizeAll", 15}, {L"mpCustom", 99}}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Enumeration(*c.first), c.second);
}

}  // namespace
}  // namespace albrix::test

// The type libraries of the option button and the check box, read back as any host reads
// them and compared with the published tables of members, events, enumerations and
// identities.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ComRef.h"
#include "ToggleCases.h"
#include "support/TypeLibReader.h"

namespace albrix::test {
namespace {

// Help strings the two controls share.
constexpr wchar_t kBackColorHelp[] = L"返回/设置对象中文本和图形的背景色。";
constexpr wchar_t kEnabledHelp[] = L"返回/设置一个值，决定一个对象是否响应用户生成事件。";
constexpr wchar_t kFontHelp[] = L"返回一个 Font 对象。";
constexpr wchar_t kBackStyleHelp[] = L"返回/设置对象的背景样式。";
constexpr wchar_t kRefreshHelp[] = L"强制完全重画一个对象。";
constexpr wchar_t kHwndHelp[] = L"返回一个句柄到(from Microsoft Windows)一个对象的窗口。";
constexpr wchar_t kMaskColorHelp[] = L"返回/设置指定在Skin中的透明区域的颜色。";
constexpr wchar_t kAlignmentHelp[] = L"返回/设置控件中图形和文本的对齐方式。";
constexpr wchar_t kCaptionHelp[] = L"返回/设置对象的标题栏中或图标下面的文本。";
constexpr wchar_t kDisabledTextColorHelp[] = L"返回/设置控件无效时文本的颜色。";
constexpr wchar_t kTextColorHelp[] = L"返回/设置对象中文本的颜色。";
constexpr wchar_t kSingleLineHelp[] = L"返回/设置一个值，决定标题是否只在一行中显示。";
constexpr wchar_t kSkinHelp[] = L"返回/设置控件的外观图片。";
constexpr wchar_t kUseMaskColorHelp[] = L"返回/设置一个值，决定绘制外观图片时是否使用 MaskColor 透明色。";
constexpr wchar_t kValueHelp[] = L"返回/设置控件的值。";
constexpr wchar_t kMousePointerHelp[] = L"返回/设置当鼠标经过对象某一部分时鼠标的指针类型。";
constexpr wchar_t kMouseIconHelp[] = L"设置一个自定义鼠标图标。";
constexpr wchar_t kUniformHelp[] = L"返回/设置一个值，决定控件是使用公用的外观还是使用自己的外观。";
constexpr wchar_t kShowFocusRectHelp[] = L"返回/设置一个值，决定控件获得焦点时是否显示焦点框。";
constexpr wchar_t kAboutHelp[] = L"显示控件的关于对话框";
constexpr wchar_t kThemeHelp[] = L"返回/设置一个值，决定控件是否使用桌面主题外观。";

// Expected rows for the option button's dispatch interface, in order: name, dispatch identifier,
// access (kGet|kLet for value properties, kGet|kSet for object ones, kMethod with empty type),
// type name and help string. Only Value has identifier 0 here; the check box gives its Value an
// ordinary numbered one.
const Member kOptionMembers[] = {
    {L"BackColor", 0x6803000F, kGet | kLet, L"OLE_COLOR", kBackColorHelp},
    {L"Enabled", -514, kGet | kLet, L"VARIANT_BOOL", kEnabledHelp},
    {L"Font", -512, kGet | kSet, L"IFontDisp*", kFontHelp},
    {L"BackStyle", 0x6803000E, kGet | kLet, L"short", kBackStyleHelp},
    {L"Refresh", 0x60030010, kMethod, L"", kRefreshHelp},
    {L"hwnd", 0x6803000D, kGet, L"long", kHwndHelp},
    {L"MaskColor", 0x6803000C, kGet | kLet, L"OLE_COLOR", kMaskColorHelp},
    {L"Alignment", 0x6803000B, kGet | kLet, L"vmOPTAlignmentConst", kAlignmentHelp},
    {L"Caption", 0x6803000A, kGet | kLet, L"BSTR", kCaptionHelp},
    {L"DisabledTextColor", 0x68030009, kGet | kLet, L"OLE_COLOR", kDisabledTextColorHelp},
    {L"TextColor", 0x68030008, kGet | kLet, L"OLE_COLOR", kTextColorHelp},
    {L"ID", 0x68030007, kGet | kLet, L"VARIANT_BOOL", L"返回/设置一个值，为真时同组的其他选项按钮被选中时不清除本按钮。"},
    {L"SingleLine", 0x68030006, kGet | kLet, L"VARIANT_BOOL", kSingleLineHelp},
    {L"Skin", 0x68030005, kGet | kSet, L"IPictureDisp*", kSkinHelp},
    {L"UseMaskColor", 0x68030004, kGet | kLet, L"VARIANT_BOOL", kUseMaskColorHelp},
    {L"Value", 0, kGet | kLet, L"OLE_OPTEXCLUSIVE", kValueHelp},
    {L"MousePointer", 0x68030003, kGet | kLet, L"short", kMousePointerHelp},
    {L"MouseIcon", 0x68030002, kGet | kSet, L"IPictureDisp*", kMouseIconHelp},
    {L"Uniform", 0x68030001, kGet | kLet, L"VARIANT_BOOL", kUniformHelp},
    {L"ShowFocusRect", 0x68030000, kGet | kLet, L"VARIANT_BOOL", kShowFocusRectHelp},
    {L"ShowAboutBox", -552, kMethod, L"", kAboutHelp},
    {L"Theme", 0x68030011, kGet | kLet, L"VARIANT_BOOL", kThemeHelp},
};

// Unlike the option button, Font gets a numbered identifier, MousePointer is typed
// MousePointerConstants, Value is OLE_TRISTATE, and Tristate and DateBind stand where the option
// button has ID.
const Member kCheckMembers[] = {
    {L"BackColor", 0x68030012, kGet | kLet, L"OLE_COLOR", kBackColorHelp},
    {L"Enabled", -514, kGet | kLet, L"VARIANT_BOOL", kEnabledHelp},
    {L"Font", 0x68030011, kGet | kSet, L"IFontDisp*", kFontHelp},
    {L"BackStyle", 0x68030010, kGet | kLet, L"short", kBackStyleHelp},
    {L"Refresh", 0x60030013, kMethod, L"", kRefreshHelp},
    {L"Caption", 0x6803000F, kGet | kLet, L"BSTR", kCaptionHelp},
    {L"Alignment", 0x6803000E, kGet | kLet, L"vmCHKAlignmentConst", kAlignmentHelp},
    {L"SingleLine", 0x6803000D, kGet | kLet, L"VARIANT_BOOL", kSingleLineHelp},
    {L"Value", 0x6803000C, kGet | kLet, L"OLE_TRISTATE", kValueHelp},
    {L"TextColor", 0x6803000B, kGet | kLet, L"OLE_COLOR", kTextColorHelp},
    {L"DisabledTextColor", 0x6803000A, kGet | kLet, L"OLE_COLOR", kDisabledTextColorHelp},
    {L"MaskColor", 0x68030009, kGet | kLet, L"OLE_COLOR", kMaskColorHelp},
    {L"UseMaskColor", 0x68030008, kGet | kLet, L"VARIANT_BOOL", kUseMaskColorHelp},
    {L"ShowFocusRect", 0x68030007, kGet | kLet, L"VARIANT_BOOL", kShowFocusRectHelp},
    {L"Tristate", 0x68030006, kGet | kLet, L"VARIANT_BOOL", L"返回/设置一个值，决定单击时是否在三种状态之间循环。"},
    {L"Skin", 0x68030005, kGet | kSet, L"IPictureDisp*", kSkinHelp},
    {L"Uniform", 0x68030004, kGet | kLet, L"VARIANT_BOOL", kUniformHelp},
    {L"ShowAboutBox", -552, kMethod, L"", kAboutHelp},
    {L"MousePointer", 0x68030003, kGet | kLet, L"MousePointerConstants", kMousePointerHelp},
    {L"MouseIcon", 0x68030002, kGet | kSet, L"IPictureDisp*", kMouseIconHelp},
    {L"DateBind", 0x68030001, kGet | kLet, L"VARIANT_BOOL", L"返回/设置一个值，决定复选框是否被选中（用于数据绑定）。"},
    {L"hwnd", 0x68030000, kGet, L"long", kHwndHelp},
    {L"Theme", 0x68030014, kGet | kLet, L"VARIANT_BOOL", kThemeHelp},
};

// Argument type lists, comma separated. Every argument is a pointer, as the events test requires.
constexpr wchar_t kKeys[] = L"short*,short*", kMouse[] = L"short*,short*,float*,float*";
// The order matches the event identifiers vmOptionButton raises, MouseLeave 1 through DblClick 10.
const Event kOptionEvents[] = {
    {L"MouseLeave", L"", nullptr},  {L"MouseInto", L"", nullptr},   {L"Click", L"", nullptr},
    {L"KeyDown", kKeys, nullptr},   {L"KeyPress", L"short*", nullptr}, {L"KeyUp", kKeys, nullptr},
    {L"MouseDown", kMouse, nullptr}, {L"MouseMove", kMouse, nullptr}, {L"MouseUp", kMouse, nullptr},
    {L"DblClick", L"", nullptr},
};
// Nine events: no DblClick, and MouseInto comes last rather than second.
const Event kCheckEvents[] = {
    {L"MouseLeave", L"", nullptr},  {L"Click", L"", nullptr},        {L"KeyDown", kKeys, nullptr},
    {L"KeyPress", L"short*", nullptr}, {L"KeyUp", kKeys, nullptr},   {L"MouseDown", kMouse, nullptr},
    {L"MouseMove", kMouse, nullptr}, {L"MouseUp", kMouse, nullptr},  {L"MouseInto", L"", nullptr},
};

// One row per control; it is the suite's parameter, and every test reads its expectations from it.
struct Table {
  // Supplies the library file, library, class, interface and event identities, and the name used
  // to label the tests.
  const ToggleCase* control;
  std::vector<Member> members;
  std::vector<Event> events;
  const wchar_t* alignment;  // the enumeration and its constants
  // Constant names in declaration order; the i-th is expected to have the value i.
  std::vector<std::wstring> alignments;
  const wchar_t* valueType;  // the platform type of Value: its own identifier
  // Compared with the GUID in the attributes of the type that Value's getter returns.
  GUID valueTypeId;
};

// Expected identities of the two Value types, compared in
// ValueIsOfThePlatformTypeUnderItsOwnIdentifier.
const GUID kOptExclusive{0x6650430B, 0xBE0F, 0x101A, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};
const GUID kTristate{0x6650430A, 0xBE0F, 0x101A, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};

// The vectors are copied from the arrays above during static initialization, so each row owns its
// members and events.
const Table kTables[] = {
    {&kOption, {std::begin(kOptionMembers), std::end(kOptionMembers)},
     {std::begin(kOptionEvents), std::end(kOptionEvents)}, L"vmOPTAlignmentConst",
     {L"vmOPTLeftJustify", L"vmOPTRightJustify"}, L"OLE_OPTEXCLUSIVE", kOptExclusive},
    {&kCheck, {std::begin(kCheckMembers), std::end(kCheckMembers)}, {std::begin(kCheckEvents), std::end(kCheckEvents)},
     L"vmCHKAlignmentConst", {L"vmCHKLeftJustify", L"vmCHKRightJustify"}, L"OLE_TRISTATE", kTristate},
};

// gtest calls this to print a parameter in failure messages; without it, gtest would print the
// struct's raw bytes.
void PrintTo(const Table& table, std::ostream* out) { *out << table.control->name; }

class ToggleTypeLibTest : public ::testing::TestWithParam<Table> {
 protected:
  // Loads straight from the control's file with REGKIND_NONE, so nothing is registered. A failed
  // load ends the test before any typeLib use.
  void SetUp() override { ASSERT_EQ(S_OK, LoadTypeLibEx(GetParam().control->file, REGKIND_NONE, typeLib.put())); }
  // Looks a type up by name. FindName takes a writable string and may rewrite its case, hence the
  // copy. found is in/out: 1 asks for one match, and on return it is the number found, so an empty
  // ref comes back when nothing matched, whatever FindName returns.
  ComRef<ITypeInfo> Info(const std::wstring& name) {
    ComRef<ITypeInfo> info;
    MEMBERID id = 0;
    USHORT found = 1;
    std::wstring copy = name;
    typeLib->FindName(copy.data(), 0, info.put(), &id, &found);
    return found ? info : ComRef<ITypeInfo>();
  }
  ComRef<ITypeLib> typeLib;
};

// The library must carry the control's libid at version 1.1, and the coclass must implement the
// dispatch interface at index 0 and the event interface at index 1.
TEST_P(ToggleTypeLibTest, LibraryAndClassIdentities) {
  const ToggleCase& control = *GetParam().control;
  TLIBATTR* attributes = nullptr;
  ASSERT_EQ(S_OK, typeLib->GetLibAttr(&attributes));
  EXPECT_TRUE(IsEqualGUID(*control.libid, attributes->guid));
  EXPECT_EQ(1, attributes->wMajorVerNum);
  EXPECT_EQ(1, attributes->wMinorVerNum);
  // The checks above are EXPECTs, so the release is reached even when they fail.
  typeLib->ReleaseTLibAttr(attributes);
  ComRef<ITypeInfo> coclass;
  ASSERT_EQ(S_OK, typeLib->GetTypeInfoOfGuid(*control.clsid, coclass.put()));
  const IID* expected[] = {control.dispatch, control.events};
  // Index 0 is the default interface; index 1 is both default and source.
  const int flags[] = {IMPLTYPEFLAG_FDEFAULT, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE};
  for (UINT i = 0; i < 2; ++i) {
    INT implFlags = 0;
    ComRef<ITypeInfo> implemented = Implemented(coclass.get(), i, &implFlags);
    ASSERT_TRUE(implemented);
    EXPECT_TRUE(IsEqualGUID(*expected[i], GuidOf(implemented.get()))) << i;
    EXPECT_EQ(flags[i], implFlags);
  }
}

TEST_P(ToggleTypeLibTest, MembersInOrderWithIdentifiersAccessTypesAndHelpStrings) {
  ComRef<ITypeInfo> dispatch;
  ASSERT_EQ(S_OK, typeLib->GetTypeInfoOfGuid(*GetParam().control->dispatch, dispatch.put()));
  ExpectMembers(dispatch.get(), GetParam().members);
}

TEST_P(ToggleTypeLibTest, EventsNumberedInOrderWithArgumentsByReference) {
  ComRef<ITypeInfo> events;
  ASSERT_EQ(S_OK, typeLib->GetTypeInfoOfGuid(*GetParam().control->events, events.put()));
  ExpectEvents(events.get(), GetParam().events);
}

// Finds the enumeration by name and requires exactly two constants: alignments[0] with value 0 and
// alignments[1] with value 1.
TEST_P(ToggleTypeLibTest, AlignmentEnumerationHasItsTwoConstants) {
  ComRef<ITypeInfo> alignment = Info(GetParam().alignment);
  ASSERT_TRUE(alignment);
  TYPEATTR* attributes = nullptr;
  alignment->GetTypeAttr(&attributes);
  EXPECT_EQ(TKIND_ENUM, attributes->typekind);
  ASSERT_EQ(2, attributes->cVars);
  alignment->ReleaseTypeAttr(attributes);
  for (UINT i = 0; i < 2; ++i) {
    VARDESC* var = nullptr;
    ASSERT_EQ(S_OK, alignment->GetVarDesc(i, &var));
    std::wstring name;
    Documentation(alignment.get(), var->memid, &name);
    EXPECT_EQ(GetParam().alignments[i], name);
    // The constant's value is read as a 4-byte integer from its VARIANT.
    EXPECT_EQ(long(i), V_I4(var->lpvarValue));
    alignment->ReleaseVarDesc(var);
  }
}

// Binding goes through the view InterfaceView returns. There, Value's get accessor carries its
// result as the first parameter, which must be a pointer to a user-defined type.
TEST_P(ToggleTypeLibTest, ValueIsOfThePlatformTypeUnderItsOwnIdentifier) {
  ComRef<ITypeInfo> dispatch;
  ASSERT_EQ(S_OK, typeLib->GetTypeInfoOfGuid(*GetParam().control->dispatch, dispatch.put()));
  ComRef<ITypeInfo> vtable = InterfaceView(dispatch.get());
  ASSERT_TRUE(vtable);
  ComRef<ITypeComp> comp;
  ASSERT_EQ(S_OK, vtable->GetTypeComp(comp.put()));
  ComRef<ITypeInfo> found;
  DESCKIND kind = DESCKIND_NONE;
  BINDPTR bound{};
  wchar_t name[] = L"Value";
  // Bind needs the name's hash as well as the name; LHashValOfNameSys computes it for the Win32
  // system kind.
  ASSERT_EQ(S_OK, comp->Bind(name, LHashValOfNameSys(SYS_WIN32, 0, name), INVOKE_PROPERTYGET, found.put(), &kind,
                             &bound));
  ASSERT_EQ(DESCKIND_FUNCDESC, kind);
  const TYPEDESC& result = bound.lpfuncdesc->lprgelemdescParam[0].tdesc;
  ASSERT_EQ(VT_PTR, result.vt);
  ASSERT_EQ(VT_USERDEFINED, result.lptdesc->vt);
  ComRef<ITypeInfo> type;
  // result points into the bound FUNCDESC, so its hreftype is used before ReleaseFuncDesc frees
  // it.
  ASSERT_EQ(S_OK, found->GetRefTypeInfo(result.lptdesc->hreftype, type.put()));
  found->ReleaseFuncDesc(bound.lpfuncdesc);
  std::wstring typeName;
  // MEMBERID_NIL asks for the type's own name rather than a member's.
  Documentation(type.get(), MEMBERID_NIL, &typeName);
  EXPECT_EQ(GetParam().valueType, typeName);
  TYPEATTR* attributes = nullptr;
  type->GetTypeAttr(&attributes);
  EXPECT_TRUE(IsEqualGUID(GetParam().valueTypeId, attributes->guid));
  type->ReleaseTypeAttr(attributes);
}

// Runs every test once per row of kTables, naming each instance after the control's name.
INSTANTIATE_TEST_SUITE_P(Controls, ToggleTypeLibTest, ::testing::ValuesIn(kTables),
                         [](const ::testing::TestParamInfo<Table>& info) { return std::string(info.param.control->name); });

}  // namespace
}  // namespace albrix::test

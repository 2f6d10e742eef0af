// The frame library's type library as hosts read it: members, identifiers, order and types,
// enumerations, events, identity and version.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ComRef.h"
#include "OleApartment.h"
#include "TypeLibraryReader.h"
#include "VelmoFrame.h"

namespace albrix::test {
namespace {

// One member of the _vmFrame interface as ReadMembers reports it; id is the dispatch identifier
// hosts call it by.
struct Member {
  const wchar_t* name;
  DISPID id;
  const wchar_t* type;  // of the value a property gets; "method" for a method
};

// Members in type library order; Enabled (-514) and Font (-512) carry the standard identifiers,
// and the property identifiers match FrameTest's constants.
const Member kMembers[] = {
    {L"BackColor", 0x68030014, L"OLE_COLOR"},
    {L"Enabled", -514, L"VARIANT_BOOL"},
    {L"Refresh", 0x60030015, L"method"},
    {L"OLEDropMode", 0x68030013, L"long"},
    {L"OLEDrag", 0x60030022, L"method"},
    {L"Caption", 0x68030012, L"BSTR"},
    {L"TextColor", 0x68030011, L"OLE_COLOR"},
    {L"DisabledTextColor", 0x68030010, L"OLE_COLOR"},
    {L"BorderColor", 0x6803000F, L"OLE_COLOR"},
    {L"DisabledBorderColor", 0x6803000E, L"OLE_COLOR"},
    {L"MousePointer", 0x6803000D, L"MousePointerConstants"},
    {L"MouseIcon", 0x6803000C, L"IPictureDisp*"},
    {L"AutoChiderEnabled", 0x6803000B, L"VARIANT_BOOL"},
    {L"BorderStyle", 0x6803000A, L"vmFRABorderStyle"},
    {L"Picture", 0x68030009, L"IPictureDisp*"},
    {L"BorderShadowColor", 0x68030008, L"OLE_COLOR"},
    {L"CaptionAlignment", 0x68030007, L"vmFRAAlignmentConst"},
    {L"FontUnderline", 0x68030006, L"VARIANT_BOOL"},
    {L"FontStrikethru", 0x68030005, L"VARIANT_BOOL"},
    {L"FontSize", 0x68030004, L"float"},
    {L"FontName", 0x68030003, L"BSTR"},
    {L"FontItalic", 0x68030002, L"VARIANT_BOOL"},
    {L"FontBold", 0x68030001, L"VARIANT_BOOL"},
    {L"Font", -512, L"IFontDisp*"},
    {L"ShowAboutBox", 0x60030027, L"method"},
    {L"BevelAngle", 0x68030000, L"long"},
    {L"Theme", 0x68030028, L"VARIANT_BOOL"},
};

// An event's name and its argument types, in order.
struct Event {
  const wchar_t* name;
  std::vector<std::wstring> arguments;
};

// Events in declaration order; the test expects the first to have identifier 1 and each following
// one the next number.
const Event kEvents[] = {
    {L"Click", {}},
    {L"DblClick", {}},
    {L"MouseDown", {L"short", L"short", L"float", L"float"}},
    {L"MouseMove", {L"short", L"short", L"float", L"float"}},
    {L"MouseUp", {L"short", L"short", L"float", L"float"}},
    {L"OLECompleteDrag", {L"long"}},
    {L"OLEStartDrag", {L"IDispatch", L"long"}},
    {L"OLESetData", {L"IDispatch", L"short"}},
    {L"OLEGiveFeedback", {L"long", L"VARIANT_BOOL"}},
    {L"OLEDragOver", {L"IDispatch", L"long", L"short", L"short", L"float", L"float", L"short"}},
    {L"OLEDragDrop", {L"IDispatch", L"long", L"short", L"short", L"float", L"float"}},
};

class FrameTypeLibraryTest : public ::testing::Test {
 protected:
  // Loads the type library straight from the control's file; REGKIND_NONE leaves the registry
  // untouched.
  void SetUp() override { ASSERT_EQ(S_OK, LoadTypeLibEx(L"VelmoFrame.ocx", REGKIND_NONE, library.put())); }
  // Looks up a type by GUID; a failed lookup is reported through EXPECT_EQ and does not stop the
  // test.
  ComRef<ITypeInfo> Info(REFGUID guid) {
    ComRef<ITypeInfo> info;
    EXPECT_EQ(S_OK, library->GetTypeInfoOfGuid(guid, info.put()));
    return info;
  }
  // Declared before library, so the apartment is set up first and torn down only after the library
  // reference is released.
  OleApartment ole;
  ComRef<ITypeLib> library;
};

TEST_F(FrameTypeLibraryTest, LibraryIsVersionOneOneWithItsIdentity) {
  TLIBATTR* attr = nullptr;
  ASSERT_EQ(S_OK, library->GetLibAttr(&attr));
  EXPECT_TRUE(IsEqualGUID(attr->guid, LIBID_VelmoFrame));
  EXPECT_EQ(1, attr->wMajorVerNum);
  EXPECT_EQ(1, attr->wMinorVerNum);
  // The attribute block is lent by the library and must be handed back once read.
  library->ReleaseTLibAttr(attr);
  ComRef<ITypeInfo> coclass = Info(CLSID_vmFrame);
  ASSERT_TRUE(coclass);
  // MEMBERID_NIL asks for the type's own name rather than a member's.
  EXPECT_EQ(L"vmFrame", NameOf(coclass.get(), MEMBERID_NIL));
  EXPECT_EQ(L"_vmFrame", NameOf(Info(IID__vmFrame).get(), MEMBERID_NIL));
  EXPECT_EQ(L"__vmFrame", NameOf(Info(DIID___vmFrame).get(), MEMBERID_NIL));
}

TEST_F(FrameTypeLibraryTest, MembersComeInOrderWithTheirIdentifiersAndTypes) {
  ComRef<ITypeInfo> info = Info(IID__vmFrame);
  ASSERT_TRUE(info);
  const std::vector<MemberRead> members = ReadMembers(info.get());
  // Asserting the count first keeps the loop from indexing past kMembers.
  ASSERT_EQ(std::size(kMembers), members.size());
  for (std::size_t i = 0; i < members.size(); ++i) {
    EXPECT_EQ(kMembers[i].name, members[i].name) << "member " << i;
    EXPECT_EQ(kMembers[i].id, members[i].id) << kMembers[i].name;
    EXPECT_EQ(kMembers[i].type, members[i].type) << kMembers[i].name;
  }
}

TEST_F(FrameTypeLibraryTest, EnumerationsHoldTheirValues) {
  using Values = std::vector<std::pair<std::wstring, long>>;
  // BorderStyle has no member with value 2.
  EXPECT_EQ((Values{{L"None", 0}, {L"Round", 1}, {L"Mono", 3}, {L"Bump", 4}}),
            ReadEnumeration(library.get(), L"vmFRABorderStyle"));
  EXPECT_EQ((Values{{L"vmFRALeftJustify", 0}, {L"vmFRARightJustify", 1}, {L"vmFRACenter", 2}}),
            ReadEnumeration(library.get(), L"vmFRAAlignmentConst"));
}

TEST_F(FrameTypeLibraryTest, EventsComeInOrderWithArgumentsByReference) {
  ComRef<ITypeInfo> info = Info(DIID___vmFrame);
  ASSERT_TRUE(info);
  const std::vector<EventRead> events = ReadEvents(info.get());
  ASSERT_EQ(std::size(kEvents), events.size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    // Identifiers follow position: the event at index i must have i + 1.
    EXPECT_EQ(DISPID(i + 1), events[i].id);
    EXPECT_EQ(kEvents[i].name, events[i].name);
    EXPECT_EQ(kEvents[i].arguments, events[i].arguments) << kEvents[i].name;
  }
}

}  // namespace
}  // namespace albrix::test

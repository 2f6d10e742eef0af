// The frame library's type library as hosts read it: members, identifiers, order and types,
// enumerations, events, identity and version.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ComRef.h"
#include "OleApartment.h"
#include "VelmoFrame.h"

namespace albrix::test {
namespace {

struct Member {
  const wchar_t* name;
  DISPID id;
  const wchar_t* type;  // of the value a property gets; "method" for a method
};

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

struct Event {
  const wchar_t* name;
  std::vector<std::wstring> arguments;
};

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

std::wstring TypeName(ITypeInfo* info, const TYPEDESC& type) {
  switch (type.vt) {
    case VT_I2: return L"short";
    case VT_I4: return L"long";
    case VT_R4: return L"float";
    case VT_BSTR: return L"BSTR";
    case VT_BOOL: return L"VARIANT_BOOL";
    case VT_DISPATCH: return L"IDispatch";
    case VT_PTR: return TypeName(info, *type.lptdesc) + L"*";
    case VT_USERDEFINED: {
      ComRef<ITypeInfo> referred;
      BSTR name = nullptr;
      if (FAILED(info->GetRefTypeInfo(type.hreftype, referred.put())) ||
          FAILED(referred->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr)))
        return L"?";
      std::wstring text(name);
      SysFreeString(name);
      return text;
    }
    default: return L"vt" + std::to_wstring(type.vt);
  }
}

std::wstring NameOf(ITypeInfo* info, MEMBERID id) {
  BSTR name = nullptr;
  if (FAILED(info->GetDocumentation(id, &name, nullptr, nullptr, nullptr))) return L"?";
  std::wstring text(name);
  SysFreeString(name);
  return text;
}

class FrameTypeLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(S_OK, LoadTypeLibEx(L"VelmoFrame.ocx", REGKIND_NONE, library.put())); }
  ComRef<ITypeInfo> Info(REFGUID guid) {
    ComRef<ITypeInfo> info;
    EXPECT_EQ(S_OK, library->GetTypeInfoOfGuid(guid, info.put()));
    return info;
  }
  OleApartment ole;
  ComRef<ITypeLib> library;
};

TEST_F(FrameTypeLibraryTest, LibraryIsVersionOneOneWithItsIdentity) {
  TLIBATTR* attr = nullptr;
  ASSERT_EQ(S_OK, library->GetLibAttr(&attr));
  EXPECT_TRUE(IsEqualGUID(attr->guid, LIBID_VelmoFrame));
  EXPECT_EQ(1, attr->wMajorVerNum);
  EXPECT_EQ(1, attr->wMinorVerNum);
  library->ReleaseTLibAttr(attr);
  ComRef<ITypeInfo> coclass = Info(CLSID_vmFrame);
  ASSERT_TRUE(coclass);
  EXPECT_EQ(L"vmFrame", NameOf(coclass.get(), MEMBERID_NIL));
  EXPECT_EQ(L"_vmFrame", NameOf(Info(IID__vmFrame).get(), MEMBERID_NIL));
  EXPECT_EQ(L"__vmFrame", NameOf(Info(DIID___vmFrame).get(), MEMBERID_NIL));
}

TEST_F(FrameTypeLibraryTest, MembersComeInOrderWithTheirIdentifiersAndTypes) {
  ComRef<ITypeInfo> info = Info(IID__vmFrame);
  ASSERT_TRUE(info);
  TYPEATTR* attr = nullptr;
  ASSERT_EQ(S_OK, info->GetTypeAttr(&attr));
  const UINT count = attr->cFuncs;
  info->ReleaseTypeAttr(attr);
  // A property's get and put are neighbours under one identifier.
  std::vector<DISPID> ids;
  std::vector<std::wstring> types;
  for (UINT i = 0; i < count; ++i) {
    FUNCDESC* f = nullptr;
    ASSERT_EQ(S_OK, info->GetFuncDesc(i, &f));
    if (f->wFuncFlags & FUNCFLAG_FRESTRICTED) {  // IUnknown and IDispatch
      info->ReleaseFuncDesc(f);
      continue;
    }
    if (ids.empty() || ids.back() != f->memid) {
      ids.push_back(f->memid);
      types.push_back(L"method");
    }
    // Seen through IDispatch a getter returns its value; through the vtable, as its last argument.
    if (f->invkind == INVOKE_PROPERTYGET)
      types.back() = f->cParams == 0 ? TypeName(info.get(), f->elemdescFunc.tdesc)
                                     : TypeName(info.get(), *f->lprgelemdescParam[f->cParams - 1].tdesc.lptdesc);
    info->ReleaseFuncDesc(f);
  }
  ASSERT_EQ(std::size(kMembers), ids.size());
  for (std::size_t i = 0; i < ids.size(); ++i) {
    EXPECT_EQ(kMembers[i].id, ids[i]) << "member " << i;
    EXPECT_EQ(kMembers[i].name, NameOf(info.get(), ids[i])) << "member " << i;
    EXPECT_EQ(kMembers[i].type, types[i]) << kMembers[i].name;
  }
}

TEST_F(FrameTypeLibraryTest, EnumerationsHoldTheirValues) {
  struct Value {
    const wchar_t* name;
    long value;
  };
  auto check = [this](const wchar_t* enumName, const std::vector<Value>& values) {
    ComRef<ITypeInfo> info;
    MEMBERID id = 0;
    USHORT found = 1;
    std::wstring name(enumName);
    ASSERT_EQ(S_OK, library->FindName(name.data(), 0, info.put(), &id, &found));
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(S_OK, info->GetTypeAttr(&attr));
    EXPECT_EQ(TKIND_ENUM, attr->typekind);
    ASSERT_EQ(values.size(), attr->cVars) << enumName;
    info->ReleaseTypeAttr(attr);
    for (UINT i = 0; i < values.size(); ++i) {
      VARDESC* v = nullptr;
      ASSERT_EQ(S_OK, info->GetVarDesc(i, &v));
      EXPECT_EQ(values[i].name, NameOf(info.get(), v->memid));
      EXPECT_EQ(values[i].value, V_I4(v->lpvarValue));
      info->ReleaseVarDesc(v);
    }
  };
  check(L"vmFRABorderStyle", {{L"None", 0}, {L"Round", 1}, {L"Mono", 3}, {L"Bump", 4}});
  check(L"vmFRAAlignmentConst", {{L"vmFRALeftJustify", 0}, {L"vmFRARightJustify", 1}, {L"vmFRACenter", 2}});
}

TEST_F(FrameTypeLibraryTest, EventsComeInOrderWithArgumentsByReference) {
  ComRef<ITypeInfo> info = Info(DIID___vmFrame);
  ASSERT_TRUE(info);
  for (UINT i = 0; i < std::size(kEvents); ++i) {
    FUNCDESC* f = nullptr;
    ASSERT_EQ(S_OK, info->GetFuncDesc(i, &f));
    EXPECT_EQ(DISPID(i + 1), f->memid);
    EXPECT_EQ(kEvents[i].name, NameOf(info.get(), f->memid));
    ASSERT_EQ(kEvents[i].arguments.size(), std::size_t(f->cParams)) << kEvents[i].name;
    for (SHORT a = 0; a < f->cParams; ++a) {
      const TYPEDESC& type = f->lprgelemdescParam[a].tdesc;
      ASSERT_EQ(VT_PTR, type.vt) << kEvents[i].name << " argument " << a;
      EXPECT_EQ(kEvents[i].arguments[a], TypeName(info.get(), *type.lptdesc)) << kEvents[i].name << " argument " << a;
    }
    info->ReleaseFuncDesc(f);
  }
}

}  // namespace
}  // namespace albrix::test

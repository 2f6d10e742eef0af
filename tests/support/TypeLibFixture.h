#pragma once
// A control library's type library loaded from its file, with the checks of its identity,
// its classes, its enumerations and its optional arguments (the members and events are
// checked by TypeLibReader).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ComRef.h"
#include "support/TypeLibReader.h"

namespace albrix::test {

using EnumValues = std::vector<std::pair<std::wstring, long>>;

class TypeLibFixture : public ::testing::Test {
 protected:
  void Load(const wchar_t* file) { ASSERT_EQ(S_OK, LoadTypeLibEx(file, REGKIND_NONE, typeLib.put())); }
  ComRef<ITypeInfo> Info(const GUID& guid) {
    ComRef<ITypeInfo> info;
    EXPECT_EQ(S_OK, typeLib->GetTypeInfoOfGuid(guid, info.put()));
    return info;
  }
  void ExpectLibrary(const GUID& library, WORD major, WORD minor) {
    TLIBATTR* attributes = nullptr;
    ASSERT_EQ(S_OK, typeLib->GetLibAttr(&attributes));
    EXPECT_TRUE(IsEqualGUID(library, attributes->guid));
    EXPECT_EQ(major, attributes->wMajorVerNum);
    EXPECT_EQ(minor, attributes->wMinorVerNum);
    EXPECT_EQ(0x409u, attributes->lcid);
    typeLib->ReleaseTLibAttr(attributes);
  }

  // A control class with its dual interface as default and its event interface as default source.
  void ExpectControlClass(const GUID& cls, const wchar_t* name, const GUID& dual, const GUID& events) {
    ComRef<ITypeInfo> coclass = Info(cls);
    ASSERT_TRUE(coclass);
    std::wstring seen;
    Documentation(coclass.get(), MEMBERID_NIL, &seen);
    EXPECT_EQ(name, seen);
    TYPEATTR* attributes = nullptr;
    coclass->GetTypeAttr(&attributes);
    EXPECT_TRUE(attributes->wTypeFlags & TYPEFLAG_FCONTROL);
    ASSERT_EQ(2, attributes->cImplTypes);
    coclass->ReleaseTypeAttr(attributes);
    INT flags = 0;
    ComRef<ITypeInfo> implemented = Implemented(coclass.get(), 0, &flags);
    EXPECT_TRUE(IsEqualGUID(dual, GuidOf(implemented.get())));
    EXPECT_EQ(IMPLTYPEFLAG_FDEFAULT, flags);
    Documentation(implemented.get(), MEMBERID_NIL, &seen);
    EXPECT_EQ(L"_" + std::wstring(name), seen);
    implemented = Implemented(coclass.get(), 1, &flags);
    EXPECT_TRUE(IsEqualGUID(events, GuidOf(implemented.get())));
    EXPECT_EQ(IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE, flags);
    Documentation(implemented.get(), MEMBERID_NIL, &seen);
    EXPECT_EQ(L"__" + std::wstring(name), seen);
  }

  // The page class ppgItem and the name (and where given the identity) of its interface.
  void ExpectPageClass(const GUID& page, const GUID* pageInterface = nullptr) {
    ComRef<ITypeInfo> coclass = Info(page);
    ASSERT_TRUE(coclass);
    std::wstring name;
    Documentation(coclass.get(), MEMBERID_NIL, &name);
    EXPECT_EQ(L"ppgItem", name);
    INT flags = 0;
    ComRef<ITypeInfo> implemented = Implemented(coclass.get(), 0, &flags);
    if (pageInterface) {
      EXPECT_TRUE(IsEqualGUID(*pageInterface, GuidOf(implemented.get())));
    }
    Documentation(implemented.get(), MEMBERID_NIL, &name);
    EXPECT_EQ(L"_ppgItem", name);
  }

  // The name of an enumeration and its values in order.
  std::pair<std::wstring, EnumValues> Enumeration(const GUID& guid) {
    std::pair<std::wstring, EnumValues> found;
    ComRef<ITypeInfo> info = Info(guid);
    if (!info) return found;
    Documentation(info.get(), MEMBERID_NIL, &found.first);
    for (UINT i = 0;; ++i) {
      VARDESC* desc = nullptr;
      if (FAILED(info->GetVarDesc(i, &desc))) break;
      std::wstring valueName;
      Documentation(info.get(), desc->memid, &valueName);
      found.second.emplace_back(valueName, V_I4(desc->lpvarValue));
      info->ReleaseVarDesc(desc);
    }
    return found;
  }

  // The default value of the last argument before any return value of a method.
  long LastDefault(const GUID& dual, DISPID method) {
    long value = 0;
    ComRef<ITypeInfo> dispatch = Info(dual);
    for (UINT i = 0;; ++i) {
      FUNCDESC* desc = nullptr;
      if (FAILED(dispatch->GetFuncDesc(i, &desc))) break;
      if (desc->memid == method) {
        const bool retval = desc->lprgelemdescParam[desc->cParams - 1].paramdesc.wParamFlags & PARAMFLAG_FRETVAL;
        const ELEMDESC& last = desc->lprgelemdescParam[desc->cParams - (retval ? 2 : 1)];
        EXPECT_TRUE(last.paramdesc.wParamFlags & PARAMFLAG_FOPT);
        EXPECT_TRUE(last.paramdesc.wParamFlags & PARAMFLAG_FHASDEFAULT);
        if (last.paramdesc.pparamdescex) value = V_I4(&last.paramdesc.pparamdescex->varDefaultValue);
      }
      dispatch->ReleaseFuncDesc(desc);
    }
    return value;
  }

  ComRef<ITypeLib> typeLib;
};

}  // namespace albrix::test

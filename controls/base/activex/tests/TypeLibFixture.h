#pragma once
// A control library's type library read back as any host reads it and compared with its
// published tables: the class with its two interfaces, the dual interface's members in
// order, the events numbered in order with their arguments by reference, and enumerations.
#include <windows.h>

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "ComRef.h"
#include "TypeLibReader.h"

namespace albrix::test {

struct Event {
  const wchar_t* name;
  const wchar_t* parameters;
  const wchar_t* help;
};

using EnumValues = std::vector<std::pair<std::wstring, long>>;

class TypeLibFixture : public ::testing::Test {
 protected:
  void Load(const wchar_t* file) { ASSERT_EQ(S_OK, LoadTypeLibEx(file, REGKIND_NONE, typeLib.put())); }
  ComRef<ITypeInfo> Info(const GUID& guid) {
    ComRef<ITypeInfo> info;
    EXPECT_EQ(S_OK, typeLib->GetTypeInfoOfGuid(guid, info.put()));
    return info;
  }
  // The interface at position i of a class, with its implementation flags.
  ComRef<ITypeInfo> Implemented(ITypeInfo* coclass, UINT i, INT* flags) {
    HREFTYPE reference = 0;
    ComRef<ITypeInfo> implemented;
    EXPECT_EQ(S_OK, coclass->GetRefTypeOfImplType(i, &reference));
    EXPECT_EQ(S_OK, coclass->GetRefTypeInfo(reference, implemented.put()));
    coclass->GetImplTypeFlags(i, flags);
    return implemented;
  }
  static GUID GuidOf(ITypeInfo* info) {
    TYPEATTR* attributes = nullptr;
    info->GetTypeAttr(&attributes);
    const GUID guid = attributes->guid;
    info->ReleaseTypeAttr(attributes);
    return guid;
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

  template <std::size_t N>
  void ExpectMembers(const GUID& dual, const Member (&members)[N]) {
    ComRef<ITypeInfo> dispatch = Info(dual);
    HREFTYPE reference = 0;
    ASSERT_EQ(S_OK, dispatch->GetRefTypeOfImplType(-1, &reference));  // the interface view of the dual
    ComRef<ITypeInfo> vtable;
    ASSERT_EQ(S_OK, dispatch->GetRefTypeInfo(reference, vtable.put()));
    const std::vector<Seen> seen = ReadMembers(vtable.get());
    ASSERT_EQ(N, seen.size());
    for (std::size_t i = 0; i < N; ++i) {
      const Member& member = members[i];
      SCOPED_TRACE(member.name);
      EXPECT_EQ(member.name, seen[i].name);
      EXPECT_EQ(member.id, seen[i].id);
      EXPECT_EQ(member.access, seen[i].access);
      EXPECT_EQ(member.type, seen[i].type);
      EXPECT_EQ(member.help, seen[i].help);
      DISPID id = 0;
      LPOLESTR name = const_cast<LPOLESTR>(member.name);
      EXPECT_EQ(S_OK, dispatch->GetIDsOfNames(&name, 1, &id));
      EXPECT_EQ(member.id, id);
    }
  }

  // The events numbered from 1 in order, every argument in and out; answers the names of
  // those with the function flag `flag`.
  template <std::size_t N>
  std::vector<std::wstring> ExpectEvents(const GUID& guid, const Event (&expected)[N], WORD flag = 0) {
    std::vector<std::wstring> flagged;
    ComRef<ITypeInfo> events = Info(guid);
    TYPEATTR* attributes = nullptr;
    events->GetTypeAttr(&attributes);
    EXPECT_EQ(N, attributes->cFuncs);
    events->ReleaseTypeAttr(attributes);
    for (UINT i = 0; i < N; ++i) {
      SCOPED_TRACE(expected[i].name);
      FUNCDESC* desc = nullptr;
      if (FAILED(events->GetFuncDesc(i, &desc))) {
        ADD_FAILURE() << "missing";
        break;
      }
      EXPECT_EQ(MEMBERID(i + 1), desc->memid);
      std::wstring name, parameters;
      EXPECT_EQ(expected[i].help, Documentation(events.get(), desc->memid, &name));
      EXPECT_EQ(expected[i].name, name);
      for (SHORT p = 0; p < desc->cParams; ++p) {
        parameters += (p ? L"," : L"") + TypeName(events.get(), desc->lprgelemdescParam[p].tdesc);
        EXPECT_EQ(PARAMFLAG_FIN | PARAMFLAG_FOUT, desc->lprgelemdescParam[p].paramdesc.wParamFlags);
      }
      EXPECT_EQ(expected[i].parameters, parameters);
      if (flag && (desc->wFuncFlags & flag)) flagged.push_back(name);
      events->ReleaseFuncDesc(desc);
    }
    return flagged;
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

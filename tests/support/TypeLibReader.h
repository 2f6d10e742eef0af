#pragma once
// Reading a control library's type library back as any host reads it: the members of a
// dual interface in order with identifier, access, type and help string, and the names of
// the types they use; and the checks every control library's type-library test makes of
// them.
#include <oaidl.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ComRef.h"

namespace albrix::test {

enum Access : int { kGet = 1, kLet = 2, kSet = 4, kMethod = 8 };

struct Member {
  const wchar_t* name;
  DISPID id;
  int access;
  const wchar_t* type;  // the property's type, or the method's parameters
  const wchar_t* help;  // nullptr: the test case's own
};

inline std::wstring Text(BSTR text) { return text ? std::wstring(text, SysStringLen(text)) : L""; }

inline std::wstring TypeName(ITypeInfo* info, const TYPEDESC& type) {
  switch (type.vt) {
    case VT_I4: return L"long";
    case VT_I2: return L"short";
    case VT_BOOL: return L"VARIANT_BOOL";
    case VT_BSTR: return L"BSTR";
    case VT_R4: return L"float";
    case VT_SAFEARRAY: return L"SAFEARRAY(" + TypeName(info, *type.lptdesc) + L")";
    case VT_PTR: return TypeName(info, *type.lptdesc) + L"*";
    case VT_USERDEFINED: {
      ComRef<ITypeInfo> referenced;
      if (FAILED(info->GetRefTypeInfo(type.hreftype, referenced.put()))) return L"?";
      BSTR name = nullptr;
      referenced->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr);
      std::wstring text = Text(name);
      SysFreeString(name);
      return text;
    }
    default: return L"vt" + std::to_wstring(type.vt);
  }
}

inline std::wstring Documentation(ITypeInfo* info, MEMBERID id, std::wstring* name = nullptr) {
  BSTR memberName = nullptr, help = nullptr;
  info->GetDocumentation(id, &memberName, &help, nullptr, nullptr);
  if (name) *name = Text(memberName);
  std::wstring text = Text(help);
  SysFreeString(memberName);
  SysFreeString(help);
  return text;
}

// What the interface view of the dual interface says about one member, put together from
// its functions.
struct Seen {
  std::wstring name;
  DISPID id = 0;
  int access = 0;
  std::wstring type;
  std::wstring help;
};

inline std::vector<Seen> ReadMembers(ITypeInfo* info) {
  TYPEATTR* attributes = nullptr;
  info->GetTypeAttr(&attributes);
  const WORD count = attributes->cFuncs;
  info->ReleaseTypeAttr(attributes);
  std::vector<Seen> members;
  for (UINT i = 0; i < count; ++i) {
    FUNCDESC* desc = nullptr;
    if (FAILED(info->GetFuncDesc(i, &desc))) continue;
    std::wstring name;
    const std::wstring help = Documentation(info, desc->memid, &name);
    if (name == L"QueryInterface" || name == L"AddRef" || name == L"Release" || name == L"GetTypeInfoCount" ||
        name == L"GetTypeInfo" || name == L"GetIDsOfNames" || name == L"Invoke") {
      info->ReleaseFuncDesc(desc);
      continue;
    }
    if (members.empty() || members.back().name != name) members.push_back(Seen{name, desc->memid, 0, L"", help});
    Seen& seen = members.back();
    switch (desc->invkind) {
      case INVOKE_PROPERTYGET:
        seen.access |= kGet;
        seen.type = TypeName(info, desc->lprgelemdescParam[desc->cParams - 1].tdesc);
        seen.type.pop_back();  // the [out, retval] pointer
        break;
      case INVOKE_PROPERTYPUT: seen.access |= kLet; break;
      case INVOKE_PROPERTYPUTREF: seen.access |= kSet; break;
      default:
        seen.access |= kMethod;
        for (SHORT p = 0; p < desc->cParams; ++p)
          seen.type += (p ? L"," : L"") + TypeName(info, desc->lprgelemdescParam[p].tdesc);
        break;
    }
    info->ReleaseFuncDesc(desc);
  }
  return members;
}

// The interface view of a dual interface: where property types and help strings are read.
inline ComRef<ITypeInfo> InterfaceView(ITypeInfo* dual) {
  HREFTYPE reference = 0;
  ComRef<ITypeInfo> view;
  EXPECT_EQ(S_OK, dual->GetRefTypeOfImplType(-1, &reference));
  EXPECT_EQ(S_OK, dual->GetRefTypeInfo(reference, view.put()));
  return view;
}

inline GUID GuidOf(ITypeInfo* info) {
  TYPEATTR* attributes = nullptr;
  info->GetTypeAttr(&attributes);
  const GUID guid = attributes->guid;
  info->ReleaseTypeAttr(attributes);
  return guid;
}

// The interface at position i of a class, with its implementation flags.
inline ComRef<ITypeInfo> Implemented(ITypeInfo* coclass, UINT i, INT* flags) {
  HREFTYPE reference = 0;
  ComRef<ITypeInfo> implemented;
  EXPECT_EQ(S_OK, coclass->GetRefTypeOfImplType(i, &reference));
  EXPECT_EQ(S_OK, coclass->GetRefTypeInfo(reference, implemented.put()));
  coclass->GetImplTypeFlags(i, flags);
  return implemented;
}

// The members of a dual interface in the order, identifiers, access, types and help strings
// of the table (a row without a help string expects `defaultHelp`); a host reaches each by
// name through the dispatch interface too.
inline void ExpectMembers(ITypeInfo* dual, const std::vector<Member>& expected, const wchar_t* defaultHelp = L"") {
  ComRef<ITypeInfo> view = InterfaceView(dual);
  ASSERT_TRUE(view);
  const std::vector<Seen> seen = ReadMembers(view.get());
  ASSERT_EQ(expected.size(), seen.size());
  for (std::size_t i = 0; i < seen.size(); ++i) {
    const Member& member = expected[i];
    SCOPED_TRACE(member.name);
    EXPECT_EQ(member.name, seen[i].name);
    EXPECT_EQ(member.id, seen[i].id);
    EXPECT_EQ(member.access, seen[i].access);
    EXPECT_EQ(member.type, seen[i].type);
    EXPECT_EQ(member.help ? member.help : defaultHelp, seen[i].help);
    DISPID id = 1;
    LPOLESTR name = const_cast<LPOLESTR>(member.name);
    EXPECT_EQ(S_OK, dual->GetIDsOfNames(&name, 1, &id));
    EXPECT_EQ(member.id, id);
  }
}

struct Event {
  const wchar_t* name;
  const wchar_t* parameters;  // their types, each by reference
  const wchar_t* help;  // nullptr: any help string but none
};

// The events of an event interface numbered 1, 2, ... in the table's order, with their
// names, help strings and argument types, every argument passed in and out.
inline void ExpectEvents(ITypeInfo* events, const std::vector<Event>& expected) {
  TYPEATTR* attributes = nullptr;
  events->GetTypeAttr(&attributes);
  ASSERT_EQ(expected.size(), attributes->cFuncs);
  events->ReleaseTypeAttr(attributes);
  for (UINT i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    FUNCDESC* desc = nullptr;
    ASSERT_EQ(S_OK, events->GetFuncDesc(i, &desc));
    EXPECT_EQ(MEMBERID(i + 1), desc->memid);
    std::wstring name, parameters;
    const std::wstring help = Documentation(events, desc->memid, &name);
    if (expected[i].help)
      EXPECT_EQ(expected[i].help, help);
    else
      EXPECT_FALSE(help.empty());
    EXPECT_EQ(expected[i].name, name);
    for (SHORT p = 0; p < desc->cParams; ++p) {
      parameters += (p ? L"," : L"") + TypeName(events, desc->lprgelemdescParam[p].tdesc);
      EXPECT_EQ(PARAMFLAG_FIN | PARAMFLAG_FOUT, desc->lprgelemdescParam[p].paramdesc.wParamFlags);
    }
    EXPECT_EQ(expected[i].parameters, parameters);
    events->ReleaseFuncDesc(desc);
  }
}

}  // namespace albrix::test

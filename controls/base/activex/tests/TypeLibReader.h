#pragma once
// Reading a control library's type library back as any host reads it: the members of a
// dual interface in order with identifier, access, type and help string, and the names of
// the types they use.
#include <oaidl.h>

#include <string>
#include <vector>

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

}  // namespace albrix::test

#pragma once
// Reads a control's type library back as hosts see it: member identifiers in declaration
// order with the type each property gets, event argument types, enumeration values.
#include <oaidl.h>

#include <string>
#include <utility>
#include <vector>

#include "ComRef.h"

namespace albrix::test {

inline std::wstring NameOf(ITypeInfo* info, MEMBERID id) {
  BSTR name = nullptr;
  if (FAILED(info->GetDocumentation(id, &name, nullptr, nullptr, nullptr))) return L"?";
  std::wstring text(name);
  SysFreeString(name);
  return text;
}

// "short", "long", "float", "BSTR", "VARIANT_BOOL", "IDispatch", a named type by its name,
// a pointer with "*" after what it points to.
inline std::wstring TypeName(ITypeInfo* info, const TYPEDESC& type) {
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
      if (FAILED(info->GetRefTypeInfo(type.hreftype, referred.put()))) return L"?";
      return NameOf(referred.get(), MEMBERID_NIL);
    }
    default: return L"vt" + std::to_wstring(type.vt);
  }
}

struct MemberRead {
  std::wstring name;
  DISPID id;
  std::wstring type;  // what a property gets; "method" for a method, "put only" without a get
};

// The members of a dual interface in declaration order; a property's get and put, which
// are neighbours under one identifier, count once. IUnknown's and IDispatch's are left out.
inline std::vector<MemberRead> ReadMembers(ITypeInfo* info) {
  std::vector<MemberRead> members;
  TYPEATTR* attr = nullptr;
  if (FAILED(info->GetTypeAttr(&attr))) return members;
  const UINT count = attr->cFuncs;
  info->ReleaseTypeAttr(attr);
  for (UINT i = 0; i < count; ++i) {
    FUNCDESC* f = nullptr;
    if (FAILED(info->GetFuncDesc(i, &f))) break;
    if (!(f->wFuncFlags & FUNCFLAG_FRESTRICTED)) {
      if (members.empty() || members.back().id != f->memid)
        members.push_back({NameOf(info, f->memid), f->memid, f->invkind == INVOKE_FUNC ? L"method" : L"put only"});
      // Through IDispatch a getter returns its value; through the vtable, as its last argument.
      if (f->invkind == INVOKE_PROPERTYGET)
        members.back().type = f->cParams == 0 ? TypeName(info, f->elemdescFunc.tdesc)
                                              : TypeName(info, *f->lprgelemdescParam[f->cParams - 1].tdesc.lptdesc);
    }
    info->ReleaseFuncDesc(f);
  }
  return members;
}

struct EventRead {
  std::wstring name;
  DISPID id;
  std::vector<std::wstring> arguments;  // what each by-reference argument points to; "byval" otherwise
};

inline std::vector<EventRead> ReadEvents(ITypeInfo* info) {
  std::vector<EventRead> events;
  TYPEATTR* attr = nullptr;
  if (FAILED(info->GetTypeAttr(&attr))) return events;
  const UINT count = attr->cFuncs;
  info->ReleaseTypeAttr(attr);
  for (UINT i = 0; i < count; ++i) {
    FUNCDESC* f = nullptr;
    if (FAILED(info->GetFuncDesc(i, &f))) break;
    EventRead event{NameOf(info, f->memid), f->memid, {}};
    for (SHORT a = 0; a < f->cParams; ++a) {
      const TYPEDESC& type = f->lprgelemdescParam[a].tdesc;
      event.arguments.push_back(type.vt == VT_PTR ? TypeName(info, *type.lptdesc) : L"byval");
    }
    events.push_back(event);
    info->ReleaseFuncDesc(f);
  }
  return events;
}

// The values of an enumeration of the library, in order.
inline std::vector<std::pair<std::wstring, long>> ReadEnumeration(ITypeLib* library, const wchar_t* enumName) {
  std::vector<std::pair<std::wstring, long>> values;
  ComRef<ITypeInfo> info;
  MEMBERID id = 0;
  USHORT found = 1;
  std::wstring name(enumName);
  if (FAILED(library->FindName(name.data(), 0, info.put(), &id, &found)) || found == 0) return values;
  TYPEATTR* attr = nullptr;
  if (FAILED(info->GetTypeAttr(&attr))) return values;
  const UINT count = attr->typekind == TKIND_ENUM ? attr->cVars : 0;
  info->ReleaseTypeAttr(attr);
  for (UINT i = 0; i < count; ++i) {
    VARDESC* v = nullptr;
    if (FAILED(info->GetVarDesc(i, &v))) break;
    values.emplace_back(NameOf(info.get(), v->memid), V_I4(v->lpvarValue));
    info->ReleaseVarDesc(v);
  }
  return values;
}

}  // namespace albrix::test

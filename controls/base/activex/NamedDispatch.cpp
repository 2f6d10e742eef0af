/*
 * Provides the name side of IDispatch for classes with a static member table: no type information
 * is offered, and GetIDsOfNames maps the first name to its member identifier by a case-insensitive
 * search of the table.
 */
#include "NamedDispatch.h"

#include <cwchar>

#include "ComGuard.h"

namespace albrix {

STDMETHODIMP NamedDispatch::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

STDMETHODIMP NamedDispatch::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP NamedDispatch::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  return Guarded([&]() -> HRESULT {
    if (!IsEqualIID(iid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    if (!names || !ids || count == 0) return E_INVALIDARG;
    HRESULT hr = S_OK;
    for (UINT i = 0; i < count; ++i) {
      ids[i] = DISPID_UNKNOWN;
      // Only names[0], the member, is searched; argument names stay DISPID_UNKNOWN and make the
      // result DISP_E_UNKNOWNNAME.
      if (i == 0 && names[i])
        for (std::size_t m = 0; m < memberCount_; ++m)
          if (_wcsicmp(members_[m].name, names[i]) == 0) ids[i] = members_[m].id;
      if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
  });
}

}  // namespace albrix

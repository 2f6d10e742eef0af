#pragma once
// Strings across the automation boundary: the text a BSTR holds (null is empty), and a
// text handed out as a new BSTR.
#include <windows.h>
#include <oleauto.h>

#include <string>

namespace albrix {

inline std::wstring ToText(BSTR value) { return std::wstring(value ? value : L"", SysStringLen(value)); }

inline HRESULT GiveText(const std::wstring& text, BSTR* result) {
  if (!result) return E_POINTER;
  *result = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *result || text.empty() ? S_OK : E_OUTOFMEMORY;
}

}  // namespace albrix

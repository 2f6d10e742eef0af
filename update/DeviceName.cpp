/*
 * Reduces a name to its upper-cased part before the first dot, with trailing blanks dropped, and
 * compares that with the reserved device names.
 */
#include "DeviceName.h"

#include <cwctype>

namespace albrix {

bool IsDeviceName(const std::wstring& name) {
  // The platform ignores the extension and blanks before it.
  std::wstring base = name.substr(0, name.find(L'.'));
  while (!base.empty() && base.back() == L' ') base.pop_back();
  for (auto& c : base) c = static_cast<wchar_t>(std::towupper(c));
  if (base == L"CON" || base == L"PRN" || base == L"AUX" || base == L"NUL" || base == L"CONIN$" || base == L"CONOUT$") {
    return true;
  }
  // "nul .txt" reduces to "NUL" and counts as a device, while "COM0" and "COM10" do not.
  return base.size() == 4 && (base.compare(0, 3, L"COM") == 0 || base.compare(0, 3, L"LPT") == 0) && base[3] >= L'1' &&
         base[3] <= L'9';
}

}  // namespace albrix

/*
 * Checks names that come from outside one part at a time against the platform's file-name rules,
 * and rebuilds an accepted name with backslashes. RelativePath splits the name and passes each
 * part to IsFileName, which turns down device names through IsDeviceName.
 */
#include "RelativePath.h"

#include <cwctype>
#include <string_view>

namespace albrix {
namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool IsDeviceName(const std::wstring& name) {
  // The platform ignores the extension and blanks before it.
  std::wstring base = name.substr(0, name.find(L'.'));
  while (!base.empty() && base.back() == L' ') base.pop_back();
  for (auto& c : base) c = static_cast<wchar_t>(std::towupper(c));
  if (base == L"CON" || base == L"PRN" || base == L"AUX" || base == L"NUL" || base == L"CONIN$" || base == L"CONOUT$") {
    return true;
  }
  // The platform takes the superscript digits one to three for ports too.
  return base.size() == 4 && (base.compare(0, 3, L"COM") == 0 || base.compare(0, 3, L"LPT") == 0) &&
         ((base[3] >= L'0' && base[3] <= L'9') || base[3] == L'\u00B9' || base[3] == L'\u00B2' || base[3] == L'\u00B3');
}

}  // namespace

bool IsFileName(const std::wstring& part) {
  if (part.empty() || part.back() == L'.' || part.back() == L' ') return false;
  for (wchar_t c : part) {
    if (c < 0x20 || std::wstring_view(L"<>:\"/\\|?*").find(c) != std::wstring_view::npos) return false;
  }
  return !IsDeviceName(part);
}

std::optional<std::wstring> RelativePath(const std::wstring& name) {
  if (!name.empty() && IsSeparator(name.front())) return std::nullopt;
  std::wstring path;
  // Running while start equals the size also handles the text after the last separator; "a//./b"
  // gives the parts a, empty, ".", b and yields "a\b".
  for (size_t start = 0; start <= name.size();) {
    size_t end = start;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    const std::wstring part = name.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == L".") continue;
    // ".." ends with a dot and "C:" holds a colon, so both stop here.
    if (!IsFileName(part)) return std::nullopt;
    if (!path.empty()) path += L'\\';
    path += part;
  }
  return path;
}

}  // namespace albrix

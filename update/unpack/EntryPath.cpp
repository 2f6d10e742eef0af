#include "EntryPath.h"

#include <string_view>

#include "DeviceName.h"

namespace albrix {
namespace {

// Windows drops trailing dots and blanks from a name, so a part made only of them could
// turn into "..".
bool OnlyDotsAndBlanks(const std::wstring& part) { return part.find_first_not_of(L". ") == std::wstring::npos; }

}  // namespace

std::optional<std::wstring> EntryPath(const std::wstring& entryName) {
  std::wstring name = entryName;
  for (auto& c : name) {
    if (c == L'/') c = L'\\';
  }
  // A leading "\" is the root of a drive, "\\" a network share; ":" names a drive or a stream.
  if (name.empty() || name.front() == L'\\' || name.find(L':') != std::wstring::npos) return std::nullopt;

  std::wstring path;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find(L'\\', start);
    if (end == std::wstring::npos) end = name.size();
    const std::wstring part = name.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == L".") continue;
    if (OnlyDotsAndBlanks(part) || IsDeviceName(part)) return std::nullopt;
    // Characters no file name may hold would fail only halfway through the unpacking.
    for (wchar_t c : part) {
      if (c < 0x20 || std::wstring_view(L"<>\"|?*").find(c) != std::wstring_view::npos) return std::nullopt;
    }
    if (!path.empty()) path += L'\\';
    path += part;
  }
  if (path.empty()) return std::nullopt;
  return path;
}

}  // namespace albrix

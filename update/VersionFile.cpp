/*
 * Reads the downloaded version file through ini lookups and vets what it offers. Offered pairs
 * each key of a section with its size, parsed by WholeNumber. KeepsInside reduces each key to its
 * file name and accepts the keys only when every name passes IsFileName, is none of the working
 * folder's own entries, and has a target folder that Installation::StaysInside accepts.
 */
#include "VersionFile.h"

#include <climits>

#include "Installation.h"
#include "PProfile.h"
#include "RelativePath.h"
#include "WorkFolder.h"

namespace albrix {

long WholeNumber(const std::wstring& text) {
  size_t begin = text.find_first_not_of(L" \t");
  size_t end = text.find_last_not_of(L" \t");
  // Empty or all-blank text gives 0.
  if (begin == std::wstring::npos) return 0;
  long long value = 0;
  for (size_t i = begin; i <= end; ++i) {
    if (text[i] < L'0' || text[i] > L'9') return 0;
    value = value * 10 + (text[i] - L'0');
    // The check after each digit catches overflow before the next multiply can wrap; "  42 " gives
    // 42, while "4 2" gives 0.
    if (value > LONG_MAX) return 0;
  }
  return static_cast<long>(value);
}

std::wstring FileNameOfKey(const std::wstring& key) {
  const size_t blank = key.find(L' ');
  // "Pro1 a.exe" gives "a.exe".
  return blank == std::wstring::npos ? key : key.substr(blank + 1);
}

std::wstring VersionFile::NewestProgramVersion() const { return ReadIniString(L"NEWVER", L"ProVer", path_); }

std::wstring VersionFile::NewestDataVersion() const { return ReadIniString(L"NEWVER", L"DatVer", path_); }

std::vector<OfferedFile> VersionFile::Offered(const std::wstring& section) const {
  std::vector<std::wstring> keys, values;
  std::vector<OfferedFile> offered;
  const short last = ReadIniSection(section, keys, values, path_);
  // Keys and values are taken by the same index, up to and including last.
  for (short i = 0; i <= last; ++i) offered.push_back({keys[i], WholeNumber(values[i])});
  return offered;
}

std::wstring VersionFile::TargetFolder(const std::wstring& name) const {
  const std::wstring value = ReadIniString(L"OBJECTPATH", name, path_);
  return value == L"$HOME" ? L"" : value;
}

bool VersionFile::KeepsInside(const std::vector<std::wstring>& keys) const {
  for (const std::wstring& key : keys) {
    const std::wstring name = FileNameOfKey(key);
    // A download goes into the working folder under its own name.
    if (!IsFileName(name) || workfolder::IsOwnEntry(name) || !Installation::StaysInside(TargetFolder(name)))
      return false;
  }
  return true;
}

}  // namespace albrix

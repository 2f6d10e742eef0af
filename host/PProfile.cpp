/*
 * Wraps the ANSI private-profile functions, converting each argument to the system code page. An
 * empty file name is replaced by DefaultFileName before the call.
 */
#include "PProfile.h"

#include <windows.h>

#include <cmath>

#include "AnsiText.h"

namespace albrix {
namespace {

// Used in place of an empty file-name argument; nothing assigns it.
const std::wstring& DefaultFileName() {
  static const std::wstring name;
  return name;
}

std::string ProfileFile(const std::wstring& fileName) {
  return ToAnsi(fileName.empty() ? DefaultFileName() : fileName);
}

constexpr DWORD kValueBuffer = 255;
constexpr DWORD kSectionBuffer = 32676;

}  // namespace

void WriteIniString(const std::wstring& section, const std::wstring& key, const std::wstring& value,
                    const std::wstring& fileName) {
  WritePrivateProfileStringA(ToAnsi(section).c_str(), ToAnsi(key).c_str(), ToAnsi(value).c_str(),
                             ProfileFile(fileName).c_str());
}

std::wstring ReadIniString(const std::wstring& section, const std::wstring& key,
                           const std::wstring& fileName) {
  std::string buffer(kValueBuffer, '\0');
  GetPrivateProfileStringA(ToAnsi(section).c_str(), ToAnsi(key).c_str(), "", buffer.data(), kValueBuffer,
                           ProfileFile(fileName).c_str());
  // The length runs to the first null, capped at 254 bytes when none is found.
  std::string_view value(buffer.data(), std::min<size_t>(buffer.find('\0'), kValueBuffer - 1));
  // A cut value may end in the lead byte of a character whose second byte fell away.
  return FromAnsi(value.substr(0, AnsiWholeCharsLength(value)));
}

short ReadIniSection(const std::wstring& section, std::vector<std::wstring>& keys,
                     std::vector<std::wstring>& values, const std::wstring& fileName) {
  // The buffer is filled with spaces so that, after the call, trimming trailing spaces leaves just
  // the written data and its closing nulls.
  std::string buffer(kSectionBuffer, ' ');
  const DWORD read = GetPrivateProfileSectionA(ToAnsi(section).c_str(), buffer.data(), kSectionBuffer,
                                               ProfileFile(fileName).c_str());
  if (read == 0) return -1;

  buffer.erase(buffer.find_last_not_of(' ') + 1);
  std::vector<std::string_view> pieces;
  std::string_view rest(buffer);
  for (;;) {
    // Splitting on both '=' and null makes the pieces alternate key and value. E.g. the data a=1,
    // null, b=2, null, null splits into a, 1, b, 2 and two empty pieces. That gives upper 5 and
    // last round((5-3)/2) = 1, the index of the pair b=2.
    const size_t end = rest.find_first_of(std::string_view("=\0", 2));
    pieces.push_back(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  const int upper = static_cast<int>(pieces.size()) - 1;
  const int last = static_cast<int>(std::nearbyint((upper - 3) / 2.0));
  if (last < 0) return -1;

  keys.assign(static_cast<size_t>(last) + 1, std::wstring());
  values.assign(static_cast<size_t>(last) + 1, std::wstring());
  for (int i = 0; i <= last; ++i) {
    keys[i] = FromAnsi(pieces[2 * i]);
    values[i] = FromAnsi(pieces[2 * i + 1]);
  }
  return static_cast<short>(last);
}

}  // namespace albrix

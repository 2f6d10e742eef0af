#pragma once
// The one module through which both programs read and write INI files ("data\Type.dat",
// "info.dat", the updater's version file). Never reports a failure: a missing file reads
// as an empty one.
#include <string>
#include <vector>

namespace albrix {

void WriteIniString(const std::wstring& section, const std::wstring& key, const std::wstring& value,
                    const std::wstring& fileName);

// At most 254 bytes of the value in the system code page; "" when file, section or key is
// missing.
std::wstring ReadIniString(const std::wstring& section, const std::wstring& key,
                           const std::wstring& fileName);

// Fills keys and values with the section's lines in file order and returns the index of the
// last pair, or -1 (arrays untouched) when the section is missing or empty.
short ReadIniSection(const std::wstring& section, std::vector<std::wstring>& keys,
                     std::vector<std::wstring>& values, const std::wstring& fileName);

}  // namespace albrix

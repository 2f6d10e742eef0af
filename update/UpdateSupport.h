#pragma once
#include <string>

namespace albrix {

// The path with a trailing "\" (an empty path becomes "\").
std::wstring AddBackslash(const std::wstring& path);

// True when both dotted versions have the same parts, compared as text: versions are never
// ordered, so 1.10 and 1.9 are simply different.
bool SameVersion(const std::wstring& version1, const std::wstring& version2);

}  // namespace albrix

/*
 * Converts between UTF-16 and UTF-8 with the platform's functions, each time asking for the output
 * size first and then filling a string of that size.
 */
#pragma once
// UTF-16 and UTF-8, converted by the platform.
#include <windows.h>

#include <string>

namespace albrix {

inline std::string ToUtf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, out.data(), n, nullptr, nullptr);
  return out;
}

inline std::wstring FromUtf8(const char* utf8) {
  if (!utf8 || !*utf8) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  // With length -1 the count includes the terminating null, so "ab" gives 3 and n <= 1 means
  // nothing to convert; the resize drops that null.
  if (n <= 1) return {};
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, -1, out.data(), n);
  out.resize(static_cast<std::size_t>(n - 1));
  return out;
}

}  // namespace albrix

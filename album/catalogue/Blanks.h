#pragma once
// Blanks (spaces and tabs) around texts the data layer and the search read.
#include <string>

namespace albrix {

inline std::wstring TrimBlanks(const std::wstring& text) {
  const size_t first = text.find_first_not_of(L" \t");
  if (first == std::wstring::npos) return L"";
  return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

}  // namespace albrix

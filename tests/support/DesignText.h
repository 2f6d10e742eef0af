#pragma once
// Design text of a form for tests, put together from its parts: each part's line, its place
// and size, and any further lines it has (extender values, ".Property = value").
#include <string>

namespace albrix::test {

inline std::wstring FormText(const wchar_t* name, int clientWidth, int clientHeight) {
  return std::wstring(L"Form ") + name + L"\nClientWidth = " + std::to_wstring(clientWidth) +
         L"\nClientHeight = " + std::to_wstring(clientHeight) + L"\n";
}

inline std::wstring PartText(const wchar_t* part, int left, int top, int width, int height,
                             const wchar_t* more = L"") {
  return std::wstring(L"Part ") + part + L"\nLeft = " + std::to_wstring(left) + L"\nTop = " + std::to_wstring(top) +
         L"\nWidth = " + std::to_wstring(width) + L"\nHeight = " + std::to_wstring(height) + L"\n" + more;
}

}  // namespace albrix::test

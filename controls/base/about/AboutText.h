#pragma once
// The text that scrolls in the control About box, one entry a line.
#include <windows.h>

#include <string>
#include <vector>

namespace albrix {

// "产品名称: " with the library's file description and product name, the description of
// the control family, and the date of today; the text ends with five empty lines.
std::wstring AboutText(HINSTANCE library);
// The text cut at each CR LF.
std::vector<std::wstring> SplitLines(const std::wstring& text);

}  // namespace albrix

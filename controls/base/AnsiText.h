#pragma once
// The programs keep text as UTF-16 strings; text crosses to the platform through its ANSI
// functions in the system code page (936 on the target machines).
#include <string>
#include <string_view>

namespace albrix {

std::wstring FromAnsi(std::string_view bytes);
std::string ToAnsi(std::wstring_view text);

// Length of the longest prefix of `bytes` that does not end inside a double-byte
// character of the system code page.
size_t AnsiWholeCharsLength(std::string_view bytes);

// Whether a 16-bit character code (as a KeyPress carries it) is one typeable character: a
// single byte from 32 to 255, or a lead byte in the high byte with a trail byte the system
// code page accepts after it.
bool IsTypeableCode(short code);

}  // namespace albrix

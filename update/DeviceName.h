#pragma once
#include <string>

namespace albrix {

// Whether a file or folder name opens one of the platform's devices (CON, NUL, AUX, PRN,
// COM1 to COM9, LPT1 to LPT9, the console's own), whatever extension it carries: such a
// name never names a file in any folder.
bool IsDeviceName(const std::wstring& name);

}  // namespace albrix

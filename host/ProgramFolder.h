#pragma once
#include <string>

namespace albrix {

// The folder of the running program, with a trailing backslash.
std::wstring ProgramFolder();
// The running program's file name without folder and extension.
std::wstring ProgramName();

}  // namespace albrix

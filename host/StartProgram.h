#pragma once
// Starts a program (a command line: the program, then its arguments) with a window state
// (SW_ flags) and does not wait for it. Answers the platform's error code, 0 on success.
#include <windows.h>

#include <string>

namespace albrix {

DWORD StartProgram(const std::wstring& commandLine, int show);

}  // namespace albrix

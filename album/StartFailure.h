#pragma once
#include <windows.h>

#include <string>

namespace albrix {

// The text the program shows when the platform refuses its main window: what happened and
// the platform's own words for `error` (none when it is 0).
std::wstring NoMainWindowText(DWORD error);

// Tells the user the program cannot run without its main window: in a message box where
// one can be shown, else on the error output.
void ReportNoMainWindow(DWORD error);

}  // namespace albrix

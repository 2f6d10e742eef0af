#pragma once
// Message boxes of the programs: prompt, buttons and icon (MB_ flags) and title, owned by
// the thread's active window. Answers the button pressed (IDOK, IDYES ...).
#include <windows.h>

#include <string>

namespace albrix {

int MsgBox(const std::wstring& prompt, UINT style, const std::wstring& title);

}  // namespace albrix

#pragma once
// The window procedure installed on every control window at run time: it finds the control
// in the window's user data and hands it the message.
#include <windows.h>

#include "SubclassTarget.h"

namespace albrix {

// A counted reference to the target whose address a window's user data holds (empty for 0).
SubclassTarget::Ref ObjectFromPtr(LONG_PTR address);

LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace albrix

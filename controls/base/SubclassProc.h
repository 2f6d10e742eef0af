#pragma once
// The subclass procedure added to every control window at run time: it finds the control in
// the window's user data and hands it the message.
#include <windows.h>

#include "SubclassTarget.h"

namespace albrix {

// The identifier SubclassProc carries in a window's chain (one control per window).
constexpr UINT_PTR kSubclassId = 1;

// A counted reference to the target whose address a window's user data holds (empty for 0).
SubclassTarget::Ref ObjectFromPtr(LONG_PTR address);

LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR);

}  // namespace albrix

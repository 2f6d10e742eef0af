#pragma once
// The keyboard and mouse state a control's input events report: Shift (1 Shift, 2 Ctrl,
// 4 Alt) and Button (1 left, 2 right, 4 middle).
#include <windows.h>

namespace albrix {

// The modifier keys held now.
short ShiftState();
// The mouse buttons a message's key flags (MK_*) say are held.
short MouseButtons(WPARAM keys);

}  // namespace albrix

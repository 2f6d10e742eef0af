#pragma once
// The Shift and Button arguments of the controls' key and mouse events.
#include <windows.h>

namespace albrix {

// 1 Shift, 2 Ctrl, 4 Alt, as they are held now.
inline short ShiftState() {
  return static_cast<short>((GetKeyState(VK_SHIFT) < 0 ? 1 : 0) | (GetKeyState(VK_CONTROL) < 0 ? 2 : 0) |
                            (GetKeyState(VK_MENU) < 0 ? 4 : 0));
}

// 1 left, 2 right, 4 middle, from a mouse message's key flags.
inline short MouseButtons(WPARAM keys) {
  return static_cast<short>(((keys & MK_LBUTTON) ? 1 : 0) | ((keys & MK_RBUTTON) ? 2 : 0) |
                            ((keys & MK_MBUTTON) ? 4 : 0));
}

}  // namespace albrix

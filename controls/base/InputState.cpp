/*
 * Packs the held modifier keys and mouse buttons into the bit sets the events report.
 */
#include "InputState.h"

namespace albrix {

short ShiftState() {
  // A negative GetKeyState means the key is down, so Ctrl with Alt gives 2 | 4 = 6.
  return static_cast<short>((GetKeyState(VK_SHIFT) < 0 ? 1 : 0) | (GetKeyState(VK_CONTROL) < 0 ? 2 : 0) |
                            (GetKeyState(VK_MENU) < 0 ? 4 : 0));
}

short MouseButtons(WPARAM keys) {
  return static_cast<short>(((keys & MK_LBUTTON) ? 1 : 0) | ((keys & MK_RBUTTON) ? 2 : 0) |
                            ((keys & MK_MBUTTON) ? 4 : 0));
}

}  // namespace albrix

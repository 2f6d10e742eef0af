#pragma once
// The character code a control's KeyPress carries: the character in the system code page,
// a double-byte character as one 16-bit value (lead byte high). A window that receives bytes
// gets such a character in two WM_CHAR messages; the first one is kept here until the second.
#include <windows.h>

namespace albrix {

class AnsiCharacter {
 public:
  // The code of a WM_CHAR of the window; false while a lead byte waits for its trail byte.
  bool Take(HWND window, WPARAM wp, short& code);

 private:
  BYTE leadByte_ = 0;
};

}  // namespace albrix

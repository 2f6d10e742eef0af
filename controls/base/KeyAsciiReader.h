#pragma once
// The KeyAscii of a WM_CHAR, as every surface's KeyPress carries it: the character's code in
// the system code page, a double-byte character as one 16-bit value with the lead byte high.
// A window that receives bytes gets a double-byte character in two messages; the reader keeps
// the lead byte of the first, so each window (or surface) has a reader of its own.
#include <windows.h>

namespace albrix {

class KeyAsciiReader {
 public:
  // False for the lead byte of a double-byte character (no KeyPress yet).
  bool Read(HWND window, WPARAM wp, short* keyAscii);

 private:
  BYTE leadByte_ = 0;
};

}  // namespace albrix

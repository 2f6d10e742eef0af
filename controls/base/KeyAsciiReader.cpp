/*
 * Turns a WM_CHAR's character into a system-code-page value and joins double-byte characters into
 * one 16-bit code.
 */
#include "KeyAsciiReader.h"

namespace albrix {

bool KeyAsciiReader::Read(HWND window, WPARAM wp, short* keyAscii) {
  *keyAscii = static_cast<short>(wp);
  if (IsWindowUnicode(window)) {
    const wchar_t character = static_cast<wchar_t>(wp);
    unsigned char bytes[2] = {0, 0};
    // A Unicode window sends the whole character, so it is converted at once; a conversion that
    // gives no bytes keeps the raw wp value.
    const int n = WideCharToMultiByte(CP_ACP, 0, &character, 1, reinterpret_cast<char*>(bytes), 2, nullptr, nullptr);
    if (n == 2) *keyAscii = static_cast<short>((bytes[0] << 8) | bytes[1]);
    if (n == 1) *keyAscii = bytes[0];
    return true;
  }
  const BYTE byte = static_cast<BYTE>(wp);
  // The trail byte joins the stored lead byte: 0x82 and then 0xA0 give 0x82A0.
  if (leadByte_) {
    *keyAscii = static_cast<short>((leadByte_ << 8) | byte);
    leadByte_ = 0;
  } else if (IsDBCSLeadByte(byte)) {
    leadByte_ = byte;
    return false;
  }
  return true;
}

}  // namespace albrix

/*
 * Converts between UTF-16 strings and the system ANSI code page, and answers two questions about
 * double-byte text: how many bytes form whole characters, and whether a KeyPress code is typeable.
 * Each conversion asks the platform for the length first, then converts into a buffer of exactly
 * that size; empty input returns empty without calling it.
 */
#include "AnsiText.h"

#include <windows.h>

namespace albrix {

std::wstring FromAnsi(std::string_view bytes) {
  if (bytes.empty()) return {};
  const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring text(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), n);
  return text;
}

std::string ToAnsi(std::wstring_view text) {
  if (text.empty()) return {};
  const int n = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string bytes(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n, nullptr,
                      nullptr);
  return bytes;
}

size_t AnsiWholeCharsLength(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    // For example, "ab" followed by a lone lead byte gives 2, because the lead byte has no trail
    // byte and is left out.
    const size_t step = IsDBCSLeadByte(static_cast<BYTE>(bytes[i])) ? 2 : 1;
    if (i + step > bytes.size()) break;
    i += step;
  }
  return i;
}

bool IsTypeableCode(short code) {
  const auto value = static_cast<unsigned short>(code);
  // Codes up to 0xFF are single bytes, typeable from 32 (space) upward, so control characters are
  // not.
  if (value <= 0xFF) return value >= 32;
  const char pair[2] = {static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)};
  if (!IsDBCSLeadByte(static_cast<BYTE>(pair[0]))) return false;
  wchar_t character[2];
  // MB_ERR_INVALID_CHARS makes a bad trail byte fail the call; the pair must decode to exactly one
  // UTF-16 unit.
  return MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, pair, 2, character, 2) == 1;
}

}  // namespace albrix

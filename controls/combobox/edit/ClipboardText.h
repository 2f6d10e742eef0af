#pragma once
// The clipboard's text format (CF_TEXT: bytes of the system's ANSI code page) for the editor.
#include <windows.h>

#include <optional>
#include <string>

namespace albrix {

// Empties the clipboard and puts `bytes` on it as text, `owner` owning it; false when the
// clipboard could not be taken.
bool PutClipboardText(HWND owner, const std::string& bytes);

// The clipboard's text, or nothing when it holds none.
std::optional<std::string> ClipboardText(HWND owner);

}  // namespace albrix

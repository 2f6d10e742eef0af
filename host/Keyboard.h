#pragma once
// The keyboard of forms: the active control's own keys first, then Tab order, Enter for
// the form's default button and mnemonics (both through the controls' IOleControl), and
// F1, which opens the program folder's help file.
#include <windows.h>

namespace albrix {

// Answers true when the message was handled and must not be dispatched.
bool TranslateKeyboard(MSG& msg);
// Opens the program folder's "Help.chm" with the platform's help support; nothing happens
// when it is missing.
void OpenHelpFile(HWND owner);

}  // namespace albrix

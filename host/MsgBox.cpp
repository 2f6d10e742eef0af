#include "MsgBox.h"

#include "AnsiText.h"
#include "ToolTipWindow.h"

namespace albrix {

// Hides any thread tooltip, then shows an ANSI message box with prompt and title converted to the
// system code page.
int MsgBox(const std::wstring& prompt, UINT style, const std::wstring& title) {
  ToolTipWindow::ForThread().Hide();
  return MessageBoxA(GetActiveWindow(), ToAnsi(prompt).c_str(), ToAnsi(title).c_str(), style);
}

}  // namespace albrix

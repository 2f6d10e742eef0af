#pragma once
// The combo boxes' one visual-style handle ("COMBOBOX") of this thread (module data: one per
// library and thread), opened by the first paint that needs it and closed when the theme or
// the system colours change or a combo box terminates.
#include <windows.h>
#include <uxtheme.h>

namespace albrix {

class ComboTheme {
 public:
  ComboTheme() = delete;
  // The thread's handle, opened for the window when there is none; null when the visual
  // style is off or has no such class.
  static HTHEME Get(HWND window);
  static void Close();
};

}  // namespace albrix

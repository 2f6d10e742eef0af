#pragma once
// The frame and drop-down button of the closed combo box: the visual style's combo box parts,
// the classic sunken field with the system's combo button when the visual style is off, or
// the border style of the skin with the button face cut from the button strip in three
// bands and its arrow drawn with the mask colour transparent.
#include <windows.h>

namespace albrix {

struct ComboFrameLook {
  long state = 0;  // 0 normal, 1 hot, 2 pressed, 3 disabled
  bool button = true;  // drawn (styles 0 and 2); style 1 keeps its place without drawing it
  bool theme = false;
  long borderStyle = 1;
  COLORREF border = 0;
  COLORREF back = 0;
  bool hotOrFocused = false;
  HBITMAP strip = nullptr;  // the button strip: 6 cells in a row
  COLORREF mask = 0;
};

struct ComboFrameParts {
  RECT button;  // for hit-testing too
  RECT text;
};

// Draws on a surface of the given size; `window` opens the thread's visual-style handle.
ComboFrameParts DrawComboFrame(HDC dc, SIZE size, const ComboFrameLook& look, HWND window);

}  // namespace albrix

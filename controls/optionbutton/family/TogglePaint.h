#pragma once
// Drawing of the option button and check box family: a glyph cut from a skin strip (or
// drawn with the visual theme, or as the platform's classic frame control) beside a
// caption, with the focus rectangle. Everything is drawn off-screen and copied to the
// window in one step; the font and the memory bitmap are made and freed per paint.
#include <windows.h>
#include <ocidl.h>

#include <string>

namespace albrix {

// What one paint shows.
struct ToggleLook {
  // The glyph: cell 4 x group + state of a strip of `cells` cells; a cell outside the strip
  // draws no glyph. State 0 normal, 1 hot, 2 pressed, 3 disabled.
  long group = 0;
  int state = 0;
  int cells = 8;
  IPicture* skin = nullptr;
  bool useMaskColor = true;
  OLE_COLOR maskColor = 0xFF00FF;

  bool enabled = true;
  bool focused = false;
  bool showFocusRect = true;
  bool singleLine = false;
  long alignment = 0;  // 0 glyph left, 1 glyph right
  OLE_COLOR backColor = 0xFFFFFF;
  OLE_COLOR textColor = 0;
  OLE_COLOR disabledTextColor = 0;
  IFont* font = nullptr;
  std::wstring caption;

  // The theme path: the button class's part (2 radio button, 3 check box) and its state
  // id, or the classic frame control's DFCS_* state when no visual style is active.
  bool theme = false;
  int themePart = 2;
  int themeState = 1;
  UINT frameState = 0;
};

// Paints the window's client area (double-buffered).
void PaintButton(HWND window, const ToggleLook& look);
// Draws into dc at bounds (a host's view of the control); window, when there is one, gives
// the visual style.
void DrawToggle(HDC dc, const RECT& bounds, HWND window, const ToggleLook& look);

// The caption font of a paint: the font object's face, weight, style and character set,
// its point size rounded half to even and scaled by the context's LOGPIXELSY.
HFONT CreateCaptionFont(IFont* font, HDC dc);

}  // namespace albrix

#pragma once
// The drawing of a frame: a border whose top edge runs through the middle of the caption
// line, in one of the drawn styles or as the visual style's group box, and the caption set
// into it on a cleared box. Drawn in pixels on the surface's device context with the font
// already selected.
#include <ocidl.h>

#include <string>

namespace albrix {

enum FrameBorderStyle : short { kBorderNone = 0, kBorderRound = 1, kBorderMono = 3, kBorderBump = 4 };

struct FrameLook {
  std::wstring caption;
  bool enabled = true;
  bool theme = false;
  short borderStyle = kBorderRound;
  long alignment = 0;  // 0 left, 1 right, 2 centre
  long bevelAngle = 6;
  COLORREF textColor = 0;
  COLORREF disabledTextColor = 0;
  COLORREF borderColor = 0;
  COLORREF disabledBorderColor = 0;
  COLORREF borderShadowColor = 0;
  COLORREF backColor = 0;
  IPicture* picture = nullptr;  // the surface's picture, drawn at (0, 0) beneath everything
  HWND host = nullptr;          // whose visual style the group box takes
};

// The caption box (x, 0, x + w + 4, h) for a caption measured w wide on a surface `width`
// wide; an empty rectangle when the caption is empty.
RECT CaptionBox(long alignment, int width, SIZE caption);

void PaintFrame(HDC dc, const RECT& client, const FrameLook& look);

}  // namespace albrix

#pragma once
// The layout of one tip: caption row (with the icon beside the caption by default), body
// below it, icon room and skin band, measured with DrawTextA in the window's context.
#include <windows.h>

#include "BubbleLook.h"
#include "BubbleText.h"

namespace albrix {

// The flags tips are measured and drawn with (DT_CALCRECT added for measuring).
UINT BubbleTextFlags(const BubbleLook& look);

// Places the caption and body rectangles of texts; answers the bubble size: the measured one,
// or toolBoxWidth x toolBoxHeight when the height is fixed (non-zero).
SIZE MeasureBubble(HDC dc, const BubbleLook& look, BubbleTexts& texts);

}  // namespace albrix

#pragma once
// Painting one laid-out tip on the tooltip window's context: background and skin composed
// off-screen and blended on in one AlphaBlend, then icon, border and texts straight on it.
#include <windows.h>

#include <string>

#include "BubbleLook.h"
#include "BubbleText.h"

namespace albrix {

// backdrop: what the screen held where the bubble is (put on first so the blend shows it),
// or nullptr to blend onto what the context holds. region: the window's region, framed when
// the shape is not a plain rectangle (nullptr: none).
void PaintBubble(HDC dc, SIZE size, const BubbleLook& look, const BubbleTexts& texts, HBITMAP backdrop, HRGN region);

// The whole skin bitmap (look.skin in size) laid on a width x height context by look.skinPlan.
void DrawSkin(HDC dc, int width, int height, HDC skin, SIZE skinSize, long plan);
// The icon at its place by look.iconPosition.
void DrawBubbleIcon(HDC dc, SIZE size, const BubbleLook& look, const BubbleTexts& texts);
POINT IconPlace(SIZE size, const BubbleLook& look, const BubbleTexts& texts);
void DrawBubbleBorder(HDC dc, SIZE size, const BubbleLook& look, HRGN region);
// The text eight times around its rectangle, one pixel out in every direction.
void DrawStrokeText(HDC dc, const std::string& text, RECT rect, UINT flags);

}  // namespace albrix

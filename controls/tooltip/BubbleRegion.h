#pragma once
// The outline of a laid-out tip and its place on the screen: the window region by shape
// (with a tail pointing at the cursor, or a thought cloud), the growth that brings, and the
// texts moved to match.
#include <windows.h>

#include "BubbleText.h"
#include "GdiObject.h"

namespace albrix {

constexpr int kTailHeight = 20;

struct BubblePlace {
  POINT position{};  // screen pixels
  SIZE size{};       // grows by the tail and the cloud
};

// The cloud around a width x height box, its bounding box moved to (0, 0); size gets the
// box's size.
GdiObject<HRGN> CreateThoughtRegion(int width, int height, SIZE& size);

// Region (none for a plain rectangle) of a bubble of place.size beside the cursor. proposedY
// is where the tooltip window would have gone; screenWidth bounds the bubble on the right.
GdiObject<HRGN> CreateBubbleRegion(long shape, POINT cursor, int screenWidth, int proposedY, BubblePlace& place,
                                   BubbleTexts& texts);

}  // namespace albrix

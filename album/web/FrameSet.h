#pragma once
// Divides a rectangle among the frames of a FRAMESET by its rows and cols lists (pixels,
// percentages and shares of the rest, "*"), nested framesets included.
#include <windows.h>

#include <vector>

#include "HtmlNode.h"

namespace albrix {

struct PlacedBox {
  const HtmlNode* node;  // an IMG, IFRAME or FRAME element
  RECT rect;             // in the page's pixels
  bool given = true;     // its size is the page's: a picture arriving changes nothing
};

// Appends each FRAME under `frameset` with its rectangle within `area`, in document order.
void LayOutFrameSet(const HtmlNode& frameset, const RECT& area, std::vector<PlacedBox>& out);

// One dimension of a frameset: the lengths of its list for a total of `total` pixels, summing
// to it (an empty list is one track of everything).
std::vector<int> FrameTracks(const std::wstring* list, int total);

}  // namespace albrix

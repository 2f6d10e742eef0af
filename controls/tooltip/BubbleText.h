#pragma once
// The texts of one tip: the tooltip window's text split into a caption and a body, and the
// rectangles the layout gives them (bubble coordinates). Rebuilt for every tip, emptied when
// the tip hides.
#include <windows.h>

#include <string>

namespace albrix {

struct BubbleTexts {
  std::wstring caption;
  std::wstring body;
  RECT captionRect{};
  RECT bodyRect{};

  void Clear();
  void Offset(int dx, int dy);  // moves both rectangles
};

// Starts from empty texts: every newLine in text becomes CR LF, the text before the first
// captionSymbol is the caption and the text after it the body; without the symbol the whole
// text is the body. An empty symbol matches nothing.
void SplitTipText(const std::wstring& text, const std::wstring& newLine, const std::wstring& captionSymbol,
                  BubbleTexts& texts);

}  // namespace albrix

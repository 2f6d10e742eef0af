#pragma once
// The fonts the bubble tests lay out with: the GUI font and a bold copy of it.
#include <windows.h>

#include "GdiObject.h"

namespace albrix::test {

struct BubbleTestFonts {
  BubbleTestFonts() {
    LOGFONTA face{};
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof face, &face);
    face.lfHeight = -14;
    normal.reset(CreateFontIndirectA(&face));
    face.lfWeight = FW_BOLD;
    bold.reset(CreateFontIndirectA(&face));
  }
  GdiObject<HFONT> normal;
  GdiObject<HFONT> bold;
};

}  // namespace albrix::test

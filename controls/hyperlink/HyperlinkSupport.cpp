#include "HyperlinkSupport.h"

#include "DrawTransparent.h"
#include "MemoryDC.h"

namespace albrix {

void DrawTransparentBitmap(HDC dc, int x, int y, int width, int height, HBITMAP bitmap, COLORREF maskColour) {
  if (!bitmap || width <= 0 || height <= 0) return;
  MemoryDC source(dc);
  source.Select(bitmap);  // the source's own bitmap goes back when it goes
  DrawTransparent(dc, x, y, width, height, source.get(), 0, 0, maskColour);
}

}  // namespace albrix

/*
 * Colour, fill and bitmap-measuring helpers for the skinned controls.
 */
#include "PublicFunction.h"

#include <olectl.h>

#include "GdiObject.h"

namespace albrix {

COLORREF TranslateColor(OLE_COLOR colour) {
  COLORREF result = 0;
  // Any result but S_OK, including a failure, gives black.
  if (OleTranslateColor(colour, nullptr, &result) != S_OK) return 0;
  return result;
}

void FillSolid(HDC dc, const RECT& rect, OLE_COLOR colour) {
  const GdiObject<HBRUSH> brush(CreateSolidBrush(TranslateColor(colour)));
  FillRect(dc, &rect, brush.get());
}

SIZE GetCellSize(HBITMAP bitmap, int columns, int rows) {
  BITMAP info{};
  if (columns <= 0 || rows <= 0 || !GetObjectA(bitmap, sizeof info, &info)) return SIZE{0, 0};
  // Integer division drops remainders: a 100 x 30 bitmap cut into 3 columns and 2 rows gives cells
  // of 33 x 15.
  return SIZE{info.bmWidth / columns, info.bmHeight / rows};
}

bool IsIconHandle(HANDLE handle) {
  BITMAP description;
  return GetObjectA(handle, sizeof description, &description) == 0;
}

}  // namespace albrix

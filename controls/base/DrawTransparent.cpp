/*
 * Copies a block of the source onto the target, leaving out source pixels of the mask colour. A
 * monochrome mask of those pixels and its inverse black out the target behind opaque pixels and
 * the source at masked ones. XOR then merges the two halves before one copy back.
 */
#include "DrawTransparent.h"

#include <initializer_list>

#include "GdiObject.h"
#include "MemoryDC.h"

namespace albrix {

void DrawTransparent(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                     COLORREF maskColour) {
  if (width <= 0 || height <= 0) return;
  // Mask: 1 where the source has the mask colour; its inverse: 1 elsewhere.
  const GdiObject<HBITMAP> maskBitmap(CreateBitmap(width, height, 1, 1, nullptr));
  const GdiObject<HBITMAP> inverseBitmap(CreateBitmap(width, height, 1, 1, nullptr));
  const GdiObject<HBITMAP> backBitmap(CreateCompatibleBitmap(target, width, height));
  const GdiObject<HBITMAP> foreBitmap(CreateCompatibleBitmap(target, width, height));
  // The contexts are declared after the bitmaps, so they are destroyed first and let go of the
  // bitmaps before those are deleted.
  MemoryDC mask(target);
  MemoryDC inverse(target);
  MemoryDC back(target);
  MemoryDC fore(target);
  if (!maskBitmap || !inverseBitmap || !backBitmap || !foreBitmap) return;
  mask.Select(maskBitmap.get());
  inverse.Select(inverseBitmap.get());
  back.Select(backBitmap.get());
  fore.Select(foreBitmap.get());

  const COLORREF sourceBack = SetBkColor(source, maskColour);
  // In a colour-to-monochrome copy, pixels matching the source's background colour become 1 and
  // all others become 0.
  BitBlt(mask.get(), 0, 0, width, height, source, sourceX, sourceY, SRCCOPY);
  SetBkColor(source, sourceBack);
  BitBlt(inverse.get(), 0, 0, width, height, mask.get(), 0, 0, NOTSRCCOPY);

  // Monochrome to colour: 1 becomes the background colour, 0 the text colour.
  for (HDC dc : {back.get(), fore.get()}) {
    SetBkColor(dc, RGB(255, 255, 255));
    SetTextColor(dc, RGB(0, 0, 0));
  }
  BitBlt(back.get(), 0, 0, width, height, target, x, y, SRCCOPY);
  BitBlt(back.get(), 0, 0, width, height, mask.get(), 0, 0, SRCAND);
  BitBlt(fore.get(), 0, 0, width, height, source, sourceX, sourceY, SRCCOPY);
  BitBlt(fore.get(), 0, 0, width, height, inverse.get(), 0, 0, SRCAND);
  // Black XOR a colour gives that colour, so each pixel ends up as either the target's or the
  // source's.
  BitBlt(back.get(), 0, 0, width, height, fore.get(), 0, 0, SRCINVERT);
  BitBlt(target, x, y, width, height, back.get(), 0, 0, SRCCOPY);
}

}  // namespace albrix

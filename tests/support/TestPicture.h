#pragma once
// Pictures for the tests: a bitmap of the given size filled with one colour, with an
// optional square of another colour at its top left corner, as a picture object that owns it.
#include <olectl.h>
#include <windows.h>

#include "ComRef.h"
#include "GdiObject.h"

namespace albrix::test {

// A picture object that owns `bitmap`; the bitmap is deleted when no picture could be made.
inline ComRef<IPicture> PictureOf(HBITMAP bitmap) {
  PICTDESC desc{};
  desc.cbSizeofstruct = sizeof desc;
  desc.picType = PICTYPE_BITMAP;
  desc.bmp.hbitmap = bitmap;
  ComRef<IPicture> picture;
  if (FAILED(OleCreatePictureIndirect(&desc, IID_IPicture, TRUE, picture.put_void()))) DeleteObject(bitmap);
  return picture;
}

inline ComRef<IPicture> FilledPicture(int width, int height, COLORREF fill, int corner = 0,
                                      COLORREF cornerColour = 0) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  GdiObject<HBRUSH> brush(CreateSolidBrush(fill)), cornerBrush(CreateSolidBrush(cornerColour));
  RECT all{0, 0, width, height}, square{0, 0, corner, corner};
  FillRect(dc, &all, brush.get());
  if (corner > 0) FillRect(dc, &square, cornerBrush.get());
  SelectObject(dc, old);
  DeleteDC(dc);
  return PictureOf(bitmap);
}

}  // namespace albrix::test

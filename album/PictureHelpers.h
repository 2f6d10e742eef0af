#pragma once
// Pictures of the catalogue: decoding an issue's stored image bytes, fitting a picture into
// a picture box, and the inverted resize bar of the record list grid.
#include <ocidl.h>
#include <windows.h>

#include <vector>

#include "ComRef.h"

namespace albrix {

class PictureBox;

// Decodes image file bytes (bitmap, JPEG, GIF, icon, metafile) through the platform's
// picture loader. Null when they do not decode; an empty array also warns the user.
ComRef<IPicture> PictureFromBytes(const std::vector<unsigned char>& bytes);

// Clears the box and paints the picture centred in it, shrunk to fit when it is larger;
// true when it had to be shrunk. Without a picture the box stays as it was.
bool FitPicture(IPicture* picture, PictureBox& box);

// Inverts a 2-pixel bar down the left edge of newRect on the screen, first inverting
// the one at lastRect back (when it has a height: a zero-width rectangle has a bar too), and remembers newRect in lastRect.
// Rectangles are in screen pixels.
void DrawResizeLine(const RECT& newRect, RECT& lastRect, COLORREF colour);

// A picture's HIMETRIC size in whole screen pixels.
SIZE PicturePixels(IPicture* picture);

// Where something `size` long starts when centred in `space`: half the difference, rounded
// to the nearest whole pixel, halves to even.
long Centred(long space, long size);

}  // namespace albrix

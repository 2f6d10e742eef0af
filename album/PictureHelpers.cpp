/*
 * Decodes image bytes through a global-memory stream and OleLoadPicture, and converts a picture's
 * HIMETRIC size to screen pixels. FitPicture paints the picture into a picture box, centred or
 * shrunk with its proportions kept. DrawResizeLine inverts screen pixels, so inverting the same
 * bar a second time restores them. That is why the last rectangle is remembered between calls.
 */
#include "PictureHelpers.h"

#include <olectl.h>

#include <cmath>
#include <cstring>

#include "AppTitle.h"
#include "GdiObject.h"
#include "MsgBox.h"
#include "PictureBox.h"

namespace albrix {

namespace {

constexpr wchar_t kPictureInterface[] = L"{7BF80980-BF32-101A-8BBB-00AA00300CAB}";
constexpr int kBarWidth = 2;

// Whole pixels round to the nearest, halves to even.
long Whole(double value) { return std::lrint(value); }

double ScreenPixelsPerInch(int axis) {
  HDC screen = GetDC(nullptr);
  double dpi = GetDeviceCaps(screen, axis);
  ReleaseDC(nullptr, screen);
  return dpi;
}

// Movable global memory holding the bytes; null when it cannot be had.
HGLOBAL CopyToGlobal(const std::vector<unsigned char>& bytes) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!memory) return nullptr;
  void* at = GlobalLock(memory);
  if (!at) {
    GlobalFree(memory);
    return nullptr;
  }
  std::memcpy(at, bytes.data(), bytes.size());
  GlobalUnlock(memory);
  return memory;
}

// A bar was drawn at a rectangle of any width, even none, once it has a height.
bool HasBar(const RECT& r) { return r.bottom > r.top; }

void InvertBar(HDC dc, const RECT& r) { PatBlt(dc, r.left, r.top, kBarWidth, r.bottom - r.top, DSTINVERT); }

}  // namespace

ComRef<IPicture> PictureFromBytes(const std::vector<unsigned char>& bytes) {
  if (bytes.empty()) {  // an array without elements has no upper bound
    MsgBox(L"图像生成失败！", MB_ICONEXCLAMATION, GetAppTitle());
    return {};
  }
  HGLOBAL memory = CopyToGlobal(bytes);
  if (!memory) return {};
  ComRef<IStream> stream;
  // With TRUE, releasing the stream frees the memory, so the memory is freed by hand only when the
  // stream could not be made.
  if (FAILED(CreateStreamOnHGlobal(memory, TRUE, stream.put()))) {
    GlobalFree(memory);
    return {};
  }
  IID iid;
  ComRef<IPicture> picture;
  // From here the stream owns the memory, and these early returns free it when the stream is
  // released.
  if (FAILED(CLSIDFromString(kPictureInterface, &iid))) return {};
  if (FAILED(OleLoadPicture(stream.get(), static_cast<LONG>(bytes.size()), FALSE, iid, picture.put_void()))) return {};
  return picture;
}

SIZE PicturePixels(IPicture* picture) {
  OLE_XSIZE_HIMETRIC w = 0;
  OLE_YSIZE_HIMETRIC h = 0;
  picture->get_Width(&w);
  picture->get_Height(&h);
  // HIMETRIC counts hundredths of a millimetre, 2540 to the inch: a width of 5080 at 96 dpi gives
  // 5080 * 96 / 2540 = 192 pixels.
  return {Whole(w * ScreenPixelsPerInch(LOGPIXELSX) / 2540.0), Whole(h * ScreenPixelsPerInch(LOGPIXELSY) / 2540.0)};
}

// Example: space 103 and size 50 give 26.5, which rounds to 26, the even neighbour.
long Centred(long space, long size) { return Whole((static_cast<double>(space) - size) / 2); }

bool FitPicture(IPicture* picture, PictureBox& box) {
  if (!picture) return false;
  RECT inner{};
  GetClientRect(box.Window(), &inner);
  const double bw = inner.right, bh = inner.bottom;
  const SIZE own = PicturePixels(picture);
  const double pw = own.cx, ph = own.cy;
  const int mode = box.ScaleMode();
  auto paint = [&](double x, double y, double w, double h) {
    // Position and size are worked out and rounded in pixels, then converted into the box's own
    // scale mode.
    box.PaintPicture(picture, PictureBox::ScaleX(Whole(x), PictureBox::kPixels, mode),
                     PictureBox::ScaleY(Whole(y), PictureBox::kPixels, mode),
                     PictureBox::ScaleX(Whole(w), PictureBox::kPixels, mode),
                     PictureBox::ScaleY(Whole(h), PictureBox::kPixels, mode));
  };
  box.Cls();
  // Shrinking happens when either side is too large; otherwise the picture keeps its own pixel
  // size.
  bool shrunk = bh < ph || bw < pw;
  if (shrunk) {
    const double boxRatio = bw / bh, pictureRatio = pw / ph;
    // A box relatively wider than the picture is filled in height: box 600x300 and picture 400x400
    // give width 300 at x = 150.
    if (boxRatio >= pictureRatio) {
      const double w = Whole(pictureRatio * bh);
      paint((bw - w) / 2, 0, w, bh);
    } else {
      // A box relatively taller is filled in width: box 400x300 and picture 800x400 give height
      // 400 / 2 = 200 at y = (300 - 200) / 2 = 50.
      const double h = Whole(bw / pictureRatio);
      paint(0, (bh - h) / 2, bw, h);
    }
  } else {
    paint((bw - pw) / 2, (bh - ph) / 2, pw, ph);
  }
  box.Refresh();
  return shrunk;
}

void DrawResizeLine(const RECT& newRect, RECT& lastRect, COLORREF colour) {
  HDC screen = GetDC(nullptr);
  GdiObject<HBRUSH> brush(CreateHatchBrush(HS_VERTICAL, colour));
  {
    Selection selected(screen, brush.get());
    // Inverting the old bar again erases it, because a second inversion restores the original
    // pixels.
    if (HasBar(lastRect)) InvertBar(screen, lastRect);
    InvertBar(screen, newRect);
    lastRect = newRect;
  }
  ReleaseDC(nullptr, screen);
}

}  // namespace albrix

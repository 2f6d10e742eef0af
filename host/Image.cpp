/*
 * Builds an image part from its design Picture. Without Stretch, it resizes the part to the
 * picture's size in screen pixels. Paint draws the picture over the parent's background, scaled to
 * the client area.
 */
#include "Image.h"

#include "Picture.h"

namespace albrix {

Image::Image(PartHost& host, const DesignPart& design, Part* container)
    : IntrinsicPart(host, design, container), stretch_(BoolOf(design.values, L"Stretch", false)) {
  static const std::wstring none;
  IPictureDisp* picture = PictureFromResource(ValueOf(design.values, L"Picture", none));
  if (picture) {
    picture->QueryInterface(IID_IPicture, picture_.put_void());
    picture->Release();
  }
  if (picture_ && !stretch_) {  // an image without Stretch takes its picture's size
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    picture_->get_Width(&w);
    picture_->get_Height(&h);
    HDC screen = GetDC(nullptr);
    // HIMETRIC counts hundredths of a millimetre, 2540 to the inch, so a picture 2540 wide on a 96
    // dpi screen becomes 96 pixels.
    long pw = MulDiv(w, GetDeviceCaps(screen, LOGPIXELSX), 2540), ph = MulDiv(h, GetDeviceCaps(screen, LOGPIXELSY), 2540);
    ReleaseDC(nullptr, screen);
    Move(Left(), Top(), pw, ph);
  }
}

void Image::SetPicture(IPicture* picture) {
  picture_ = picture;
  if (Window()) InvalidateRect(Window(), nullptr, FALSE);
}

void Image::Paint(HDC dc) {
  PaintParentBackground(dc);
  if (!picture_) return;
  OLE_XSIZE_HIMETRIC w = 0;
  OLE_YSIZE_HIMETRIC h = 0;
  picture_->get_Width(&w);
  picture_->get_Height(&h);
  RECT r;
  GetClientRect(Window(), &r);
  // The source rectangle starts at y h with height -h, which turns the picture's bottom-up
  // HIMETRIC space the right way up.
  picture_->Render(dc, 0, 0, r.right, r.bottom, 0, h, w, -h, nullptr);
}

}  // namespace albrix

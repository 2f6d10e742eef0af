/*
 * Implements the picture box: a window that draws its background colour and optional picture, lets
 * code draw text and pictures at positions in the current scale, and raises Paint and Resize. With
 * AutoRedraw, drawing goes to a memory bitmap the size of the client area; ResizeImage keeps that
 * bitmap in step and Paint copies it to the screen. Without AutoRedraw, drawing goes straight to
 * the window's own context. Every position passes through pixels: twips per unit serve the
 * standard modes, and the user fields serve mode 0.
 */
#include "PictureBox.h"

#include <olectl.h>

#include <algorithm>
#include <cmath>

#include "AnsiText.h"
#include "GdiObject.h"
#include "Picture.h"

namespace albrix {

namespace {

// Only the horizontal screen resolution is read, and it serves both axes.
double PixelsPerInch() {
  HDC screen = GetDC(nullptr);
  double dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi;
}

// 1440 twips make an inch, so at 96 pixels per inch one pixel is 15 twips and one millimetre is
// about 56.7 twips.
double TwipsPerUnit(int mode) {
  switch (mode) {
    case PictureBox::kPoints: return 20;
    case PictureBox::kPixels: return 1440.0 / PixelsPerInch();
    case PictureBox::kInches: return 1440;
    case PictureBox::kMillimetres: return 1440 / 25.4;
    case PictureBox::kCentimetres: return 1440 / 2.54;
    case PictureBox::kHimetric: return 1440 / 2540.0;
    default: return 1;  // twips, and a user scale where no box is known
  }
}

// IPicture reports its size in HIMETRIC, 2540 units to the inch: a 2540 by 1270 picture at 96 dpi
// is 96 by 48 pixels, rounded half up.
SIZE PictureSize(IPicture* picture) {
  OLE_XSIZE_HIMETRIC w = 0;
  OLE_YSIZE_HIMETRIC h = 0;
  picture->get_Width(&w);
  picture->get_Height(&h);
  double dpi = PixelsPerInch();
  return {static_cast<LONG>(w * dpi / 2540.0 + 0.5), static_cast<LONG>(h * dpi / 2540.0 + 0.5)};
}

void Render(IPicture* picture, HDC dc, int x, int y, int w, int h) {
  OLE_XSIZE_HIMETRIC hw = 0;
  OLE_YSIZE_HIMETRIC hh = 0;
  picture->get_Width(&hw);
  picture->get_Height(&hh);
  // The source starts at the picture's height and runs a negative height because IPicture::Render
  // counts HIMETRIC from the bottom; this draws the picture upright.
  picture->Render(dc, x, y, w, h, 0, hh, hw, -hh, nullptr);
}

}  // namespace

PictureBox::PictureBox(PartHost& host, const DesignPart& design, Part* container)
    : IntrinsicPart(host, design, container),
      autoRedraw_(BoolOf(design.values, L"AutoRedraw", false)),
      scaleMode_(LongOf(design.values, L"ScaleMode", kTwips)),
      borderStyle_(LongOf(design.values, L"BorderStyle", 1)) {
  // With no Picture value the reference is empty, which ResourceId rejects, so no picture is
  // loaded.
  static const std::wstring none;
  IPictureDisp* picture = PictureFromResource(ValueOf(design.values, L"Picture", none));
  if (picture) {
    // The IPictureDisp reference is dropped once the IPicture reference is taken, so picture_
    // alone keeps the picture.
    picture->QueryInterface(IID_IPicture, picture_.put_void());
    picture->Release();
  }
}

// The form may already have called Destroy; Destroy leaves imageDC_ null, so the image is released
// only once.
PictureBox::~PictureBox() { PictureBox::Destroy(); }

void PictureBox::Create() {
  IntrinsicPart::Create();
  PrepareDC(GetDC(Window()));  // CS_OWNDC: the window keeps this context
  // The image needs the window's client size, so it can only be made after the window exists.
  if (autoRedraw_) ResizeImage();
}

void PictureBox::Destroy() {
  if (imageDC_) {
    // The original bitmap goes back into the context first, because a bitmap that is still
    // selected cannot be deleted.
    SelectObject(imageDC_, oldImage_);
    DeleteDC(imageDC_);
    DeleteObject(image_);
    imageDC_ = nullptr;
    image_ = nullptr;
  }
  IntrinsicPart::Destroy();
}

void PictureBox::PrepareDC(HDC dc) const {
  SelectObject(dc, FontHandle());
  SetTextColor(dc, ForeColor());
  // TRANSPARENT stops text from filling a box behind each character.
  SetBkMode(dc, TRANSPARENT);
}

HDC PictureBox::hDC() const {
  if (autoRedraw_ && imageDC_) return imageDC_;
  return Window() ? GetDC(Window()) : nullptr;  // the class's own context: no release needed
}

void PictureBox::SetAutoRedraw(bool on) {
  autoRedraw_ = on;
  // Turning AutoRedraw off keeps the image, but hDC and Paint stop using it. Turning it on again
  // at the same size finds the old drawing still there.
  if (on) ResizeImage();
}

void PictureBox::SetFont(const FontSpec& font) {
  IntrinsicPart::SetFont(font);
  // Each context holds its own selected font and colour, so both are prepared again.
  if (Window()) PrepareDC(GetDC(Window()));
  if (imageDC_) PrepareDC(imageDC_);
}

void PictureBox::DrawBackground(HDC dc, const RECT& r) const {
  GdiObject<HBRUSH> brush(CreateSolidBrush(BackColor()));
  FillRect(dc, &r, brush.get());
  if (picture_) {
    SIZE size = PictureSize(picture_.get());
    Render(picture_.get(), dc, 0, 0, size.cx, size.cy);
  }
}

// Keeps the persistent image as large as the window, with what it held.
void PictureBox::ResizeImage() {
  if (!Window()) return;
  RECT client;
  GetClientRect(Window(), &client);
  // The size is at least 1 by 1, so a window with no client area still gets a bitmap.
  SIZE size{std::max(client.right, 1L), std::max(client.bottom, 1L)};
  if (imageDC_ && size.cx == imageSize_.cx && size.cy == imageSize_.cy) return;
  // The bitmap is made compatible with the screen, not with the new memory context, because that
  // context starts with a monochrome bitmap.
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, size.cx, size.cy);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all{0, 0, size.cx, size.cy};
  DrawBackground(dc, all);
  if (imageDC_) {
    // The old drawing is copied at its old size: shrinking clips it, and growing leaves the new
    // area showing the background.
    BitBlt(dc, 0, 0, imageSize_.cx, imageSize_.cy, imageDC_, 0, 0, SRCCOPY);
    SelectObject(imageDC_, oldImage_);
    DeleteDC(imageDC_);
    DeleteObject(image_);
  }
  imageDC_ = dc;
  image_ = bitmap;
  oldImage_ = old;
  imageSize_ = size;
  PrepareDC(imageDC_);
}

// The length goes through twips: 1440 twips to pixels at 96 dpi is 1440 × 1 / 15 = 96. Mode 0
// counts as twips here; ConvertX handles the user scale.
double PictureBox::ScaleX(double value, int from, int to) { return value * TwipsPerUnit(from) / TwipsPerUnit(to); }
// The same factors serve both axes, since PixelsPerInch reads only one resolution.
double PictureBox::ScaleY(double value, int from, int to) { return ScaleX(value, from, to); }

SIZE PictureBox::InnerPixels() const {
  RECT r{};
  if (Window()) GetClientRect(Window(), &r);
  return {r.right, r.bottom};
}

double PictureBox::UserUnitX() const {
  SIZE inner = InnerPixels();
  // Pixels per user unit: a client area 300 pixels wide with userWidth_ 100 gives 3. A negative
  // width reverses the axis; with no window or a zero width the factor falls back to 1.
  return userWidth_ != 0 && inner.cx > 0 ? inner.cx / userWidth_ : 1;
}

double PictureBox::UserUnitY() const {
  SIZE inner = InnerPixels();
  return userHeight_ != 0 && inner.cy > 0 ? inner.cy / userHeight_ : 1;
}

double PictureBox::ConvertX(double value, int from, int to) const {
  // Both directions meet in pixels, so any pair of modes converts in two steps.
  double pixels = from == kUser ? value * UserUnitX() : ScaleX(value, from, kPixels);
  return to == kUser ? pixels / UserUnitX() : ScaleX(pixels, kPixels, to);
}

double PictureBox::ConvertY(double value, int from, int to) const {
  double pixels = from == kUser ? value * UserUnitY() : ScaleY(value, from, kPixels);
  return to == kUser ? pixels / UserUnitY() : ScaleY(pixels, kPixels, to);
}

int PictureBox::PixelX(double x) const {
  // Only the user scale has an origin other than 0, so that origin is subtracted before the length
  // is converted.
  return static_cast<int>(std::lrint(ConvertX(scaleMode_ == kUser ? x - userLeft_ : x, scaleMode_, kPixels)));
}

int PictureBox::PixelY(double y) const {
  return static_cast<int>(std::lrint(ConvertY(scaleMode_ == kUser ? y - userTop_ : y, scaleMode_, kPixels)));
}

double PictureBox::ToScaleX(int pixels) const {
  // The inverse of PixelX: the pixel length is converted and the user origin is added back.
  return (scaleMode_ == kUser ? userLeft_ : 0) + ConvertX(pixels, kPixels, scaleMode_);
}

double PictureBox::ToScaleY(int pixels) const {
  return (scaleMode_ == kUser ? userTop_ : 0) + ConvertY(pixels, kPixels, scaleMode_);
}

double PictureBox::ScaleWidth() const { return ConvertX(InnerPixels().cx, kPixels, scaleMode_); }
double PictureBox::ScaleHeight() const { return ConvertY(InnerPixels().cy, kPixels, scaleMode_); }

void PictureBox::SetScaleMode(int mode) {
  if (mode == kUser && scaleMode_ != kUser) {
    // Entering the user scale starts from the current size in the current units: a box 200 pixels
    // wide in pixel mode becomes 0 to 200 wide, so nothing drawn moves.
    Scale(0, 0, ScaleWidth(), ScaleHeight());
    return;
  }
  scaleMode_ = mode;
  // The standard modes have their origin at the top left corner.
  if (mode != kUser) userLeft_ = userTop_ = 0;
}

void PictureBox::Scale(double left, double top, double right, double bottom) {
  userLeft_ = left;
  userTop_ = top;
  // Scale(0, 100, 100, 0) gives userHeight_ -100, so y grows upward from 100 at the top. Equal
  // coordinates give 0, and the unit then falls back to 1.
  userWidth_ = right - left;
  userHeight_ = bottom - top;
  scaleMode_ = kUser;
}

void PictureBox::SetScaleWidth(double width) {
  if (scaleMode_ != kUser) Scale(0, 0, ScaleWidth(), ScaleHeight());
  // Only the width changes; the origin and the height stay, so the same area is measured in new
  // units.
  userWidth_ = width;
}

void PictureBox::SetScaleHeight(double height) {
  if (scaleMode_ != kUser) Scale(0, 0, ScaleWidth(), ScaleHeight());
  userHeight_ = height;
}

void PictureBox::SetPicture(IPicture* picture) {
  picture_ = picture;
  if (imageDC_) {
    RECT all{0, 0, imageSize_.cx, imageSize_.cy};
    // Redrawing the background with the new picture also wipes what was drawn on the image.
    DrawBackground(imageDC_, all);
  }
  Refresh();
}

void PictureBox::Cls() {
  CurrentX = ScaleLeft();
  CurrentY = ScaleTop();
  if (imageDC_ && autoRedraw_) {
    RECT all{0, 0, imageSize_.cx, imageSize_.cy};
    DrawBackground(imageDC_, all);
  }
  // No erase is requested, because Paint covers the whole client area itself.
  if (Window()) InvalidateRect(Window(), nullptr, FALSE);
}

void PictureBox::Refresh() {
  if (Window()) {
    InvalidateRect(Window(), nullptr, FALSE);
    // UpdateWindow paints now instead of waiting for the message queue to empty.
    UpdateWindow(Window());
  }
}

void PictureBox::PaintPicture(IPicture* picture, double x, double y, double width, double height) {
  PictureArea area;
  // A negative width or height leaves the value unset, so the picture's own size is used.
  if (width >= 0) area.width1 = width;
  if (height >= 0) area.height1 = height;
  PaintPicture(picture, x, y, area);
}

void PictureBox::PaintPicture(IPicture* picture, double x1, double y1, const PictureArea& area) {
  HDC dc = hDC();
  if (!picture || !dc) return;
  SIZE own = PictureSize(picture);
  auto length = [](double v) { return static_cast<int>(std::lrint(v)); };
  int x = PixelX(x1), y = PixelY(y1);
  // An unset size takes the picture's own size in pixels.
  int w = area.width1 ? length(ConvertX(*area.width1, scaleMode_, kPixels)) : own.cx;
  int h = area.height1 ? length(ConvertY(*area.height1, scaleMode_, kPixels)) : own.cy;
  // The part of the picture taken, in HIMETRIC with the picture's origin at its bottom.
  OLE_XSIZE_HIMETRIC hw = 0;
  OLE_YSIZE_HIMETRIC hh = 0;
  picture->get_Width(&hw);
  picture->get_Height(&hh);
  auto himetricX = [&](double v) { return static_cast<long>(std::lrint(ConvertX(v, scaleMode_, kHimetric))); };
  auto himetricY = [&](double v) { return static_cast<long>(std::lrint(ConvertY(v, scaleMode_, kHimetric))); };
  long sx = area.x2 ? himetricX(*area.x2) : 0, sy = area.y2 ? himetricY(*area.y2) : 0;
  // An unset source width or height runs from the source origin to the picture's edge.
  long sw = area.width2 ? himetricX(*area.width2) : hw - sx, sh = area.height2 ? himetricY(*area.height2) : hh - sy;
  DWORD opcode = area.opcode.value_or(SRCCOPY);
  if (opcode == SRCCOPY) {
    // As in Render, the source is flipped to HIMETRIC's bottom origin. With no area on a 2540 by
    // 2540 picture, the source starts at y 2540 with height -2540, and the whole picture is drawn
    // upright.
    picture->Render(dc, x, y, w, h, sx, hh - sy, sw, -sh, nullptr);
  } else if (w != 0 && h != 0) {  // the picture drawn apart, then combined with the box
    HDC apart = CreateCompatibleDC(dc);
    GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(dc, std::abs(w), std::abs(h)));
    {
      Selection selected(apart, bitmap.get());
      // A negative width or height mirrors the picture. With w of -50, the picture is drawn from x
      // 50 leftward over 0 to 50 of the bitmap, then blitted to min(x, x + w), so at x 100 it
      // covers 100 to 150.
      picture->Render(apart, w < 0 ? -w : 0, h < 0 ? -h : 0, w, h, sx, hh - sy, sw, -sh, nullptr);
      BitBlt(dc, std::min(x, x + w), std::min(y, y + h), std::abs(w), std::abs(h), apart, 0, 0, opcode);
    }
    DeleteDC(apart);
  }
  // With AutoRedraw the drawing went to the image, so the window is invalidated to show it.
  if (autoRedraw_) InvalidateRect(Window(), nullptr, FALSE);
}

SIZE PictureBox::TextSize(const std::wstring& text) const {
  HDC dc = hDC();
  std::string ansi = ToAnsi(text);
  RECT r{0, 0, 0, 0};
  // DT_CALCRECT only measures, growing r to the text's extent.
  DrawTextA(dc, ansi.c_str(), static_cast<int>(ansi.size()), &r, DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
  // Empty text still measures one line of the current font, so Print of nothing moves down a line.
  if (ansi.empty()) {
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    r.bottom = tm.tmHeight;
  }
  return {r.right - r.left, r.bottom - r.top};
}

double PictureBox::TextWidth(const std::wstring& text) const { return ConvertX(TextSize(text).cx, kPixels, scaleMode_); }
double PictureBox::TextHeight(const std::wstring& text) const { return ConvertY(TextSize(text).cy, kPixels, scaleMode_); }

void PictureBox::Print(const std::wstring& text) {
  HDC dc = hDC();
  if (!dc) return;
  std::string ansi = ToAnsi(text);
  int x = PixelX(CurrentX), y = PixelY(CurrentY);
  TextOutA(dc, x, y, ansi.c_str(), static_cast<int>(ansi.size()));
  CurrentX = ScaleLeft();
  // The next line starts below this one: with a 16-pixel font in pixel mode, CurrentY goes from 10
  // to 26.
  CurrentY += TextHeight(text);
  if (autoRedraw_) InvalidateRect(Window(), nullptr, FALSE);
}

void PictureBox::Paint(HDC dc) {
  RECT client;
  GetClientRect(Window(), &client);
  if (autoRedraw_ && imageDC_) {
    BitBlt(dc, 0, 0, client.right, client.bottom, imageDC_, 0, 0, SRCCOPY);
  } else {
    DrawBackground(dc, client);
  }
  // Lines on the box are drawn after the background or image, so they stay on top.
  Owner().PaintLines(dc, this);
  // The Paint event runs only without AutoRedraw, and only when the context belongs to the box's
  // own window.
  if (!autoRedraw_ && WindowFromDC(dc) == Window()) Owner().Raise(*this, L"Paint");
}

LRESULT PictureBox::Handle(UINT message, WPARAM wp, LPARAM lp) {
  // WM_SIZE is answered here without the base handling: the image follows the new size before
  // Resize is raised.
  if (message == WM_SIZE) {
    if (autoRedraw_) ResizeImage();
    Owner().Raise(*this, L"Resize");
    return 0;
  }
  return IntrinsicPart::Handle(message, wp, lp);
}

}  // namespace albrix

#include "PictureBox.h"

#include <olectl.h>

#include <algorithm>

#include "AnsiText.h"
#include "Picture.h"

namespace albrix {

namespace {

double PixelsPerInch() {
  HDC screen = GetDC(nullptr);
  double dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi;
}

double TwipsPerUnit(int mode) { return mode == PictureBox::kPixels ? 1440.0 / PixelsPerInch() : 1.0; }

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
  picture->Render(dc, x, y, w, h, 0, hh, hw, -hh, nullptr);
}

}  // namespace

PictureBox::PictureBox(PartHost& host, const DesignPart& design, Part* container)
    : IntrinsicPart(host, design, container),
      autoRedraw_(BoolOf(design.values, L"AutoRedraw", false)),
      scaleMode_(LongOf(design.values, L"ScaleMode", kTwips)),
      borderStyle_(LongOf(design.values, L"BorderStyle", 1)) {
  static const std::wstring none;
  IPictureDisp* picture = PictureFromResource(ValueOf(design.values, L"Picture", none));
  if (picture) {
    picture->QueryInterface(IID_IPicture, picture_.put_void());
    picture->Release();
  }
}

PictureBox::~PictureBox() { PictureBox::Destroy(); }

void PictureBox::Create() {
  IntrinsicPart::Create();
  PrepareDC(GetDC(Window()));  // CS_OWNDC: the window keeps this context
  if (autoRedraw_) ResizeImage();
}

void PictureBox::Destroy() {
  if (imageDC_) {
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
  SetBkMode(dc, TRANSPARENT);
}

HDC PictureBox::hDC() const {
  if (autoRedraw_ && imageDC_) return imageDC_;
  return Window() ? GetDC(Window()) : nullptr;  // the class's own context: no release needed
}

void PictureBox::SetAutoRedraw(bool on) {
  autoRedraw_ = on;
  if (on) ResizeImage();
}

void PictureBox::SetFont(const FontSpec& font) {
  IntrinsicPart::SetFont(font);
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
  SIZE size{std::max(client.right, 1L), std::max(client.bottom, 1L)};
  if (imageDC_ && size.cx == imageSize_.cx && size.cy == imageSize_.cy) return;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, size.cx, size.cy);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all{0, 0, size.cx, size.cy};
  DrawBackground(dc, all);
  if (imageDC_) {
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

double PictureBox::ScaleX(double value, int from, int to) { return value * TwipsPerUnit(from) / TwipsPerUnit(to); }
double PictureBox::ScaleY(double value, int from, int to) { return ScaleX(value, from, to); }

double PictureBox::ScaleWidth() const {
  RECT r{};
  if (Window()) GetClientRect(Window(), &r);
  return ScaleX(r.right, kPixels, scaleMode_);
}

double PictureBox::ScaleHeight() const {
  RECT r{};
  if (Window()) GetClientRect(Window(), &r);
  return ScaleY(r.bottom, kPixels, scaleMode_);
}

void PictureBox::SetPicture(IPicture* picture) {
  picture_ = picture;
  if (imageDC_) {
    RECT all{0, 0, imageSize_.cx, imageSize_.cy};
    DrawBackground(imageDC_, all);
  }
  Refresh();
}

void PictureBox::Cls() {
  CurrentX = CurrentY = 0;
  if (imageDC_ && autoRedraw_) {
    RECT all{0, 0, imageSize_.cx, imageSize_.cy};
    DrawBackground(imageDC_, all);
  }
  if (Window()) InvalidateRect(Window(), nullptr, FALSE);
}

void PictureBox::Refresh() {
  if (Window()) {
    InvalidateRect(Window(), nullptr, FALSE);
    UpdateWindow(Window());
  }
}

void PictureBox::PaintPicture(IPicture* picture, double x, double y, double width, double height) {
  if (!picture) return;
  SIZE own = PictureSize(picture);
  int px = static_cast<int>(ScaleX(x, scaleMode_, kPixels) + 0.5), py = static_cast<int>(ScaleY(y, scaleMode_, kPixels) + 0.5);
  int pw = width < 0 ? own.cx : static_cast<int>(ScaleX(width, scaleMode_, kPixels) + 0.5);
  int ph = height < 0 ? own.cy : static_cast<int>(ScaleY(height, scaleMode_, kPixels) + 0.5);
  if (HDC dc = hDC()) Render(picture, dc, px, py, pw, ph);
  if (autoRedraw_) InvalidateRect(Window(), nullptr, FALSE);
}

SIZE PictureBox::TextSize(const std::wstring& text) const {
  HDC dc = hDC();
  std::string ansi = ToAnsi(text);
  RECT r{0, 0, 0, 0};
  DrawTextA(dc, ansi.c_str(), static_cast<int>(ansi.size()), &r, DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
  if (ansi.empty()) {
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    r.bottom = tm.tmHeight;
  }
  return {r.right - r.left, r.bottom - r.top};
}

double PictureBox::TextWidth(const std::wstring& text) const { return ScaleX(TextSize(text).cx, kPixels, scaleMode_); }
double PictureBox::TextHeight(const std::wstring& text) const { return ScaleY(TextSize(text).cy, kPixels, scaleMode_); }

void PictureBox::Print(const std::wstring& text) {
  HDC dc = hDC();
  if (!dc) return;
  std::string ansi = ToAnsi(text);
  int x = static_cast<int>(ScaleX(CurrentX, scaleMode_, kPixels) + 0.5);
  int y = static_cast<int>(ScaleY(CurrentY, scaleMode_, kPixels) + 0.5);
  TextOutA(dc, x, y, ansi.c_str(), static_cast<int>(ansi.size()));
  CurrentX = 0;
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
  Owner().PaintLines(dc, this);
  if (!autoRedraw_ && WindowFromDC(dc) == Window()) Owner().Raise(*this, L"Paint");
}

LRESULT PictureBox::Handle(UINT message, WPARAM wp, LPARAM lp) {
  if (message == WM_SIZE) {
    if (autoRedraw_) ResizeImage();
    Owner().Raise(*this, L"Resize");
    return 0;
  }
  return IntrinsicPart::Handle(message, wp, lp);
}

}  // namespace albrix

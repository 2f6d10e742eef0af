#pragma once
// A picture box: a drawing surface that also holds other parts. With AutoRedraw it keeps a
// persistent image (what is drawn stays until Cls); without it the Paint event redraws.
// Coordinates follow ScaleMode: 1 twips (the default), 3 pixels.
#include <ocidl.h>

#include <string>

#include "ComRef.h"
#include "IntrinsicPart.h"

namespace albrix {

class PictureBox : public IntrinsicPart {
 public:
  enum ScaleModes { kTwips = 1, kPixels = 3 };

  PictureBox(PartHost& host, const DesignPart& design, Part* container);
  ~PictureBox() override;

  void Create() override;
  void Destroy() override;
  HWND ContainerWindow() const override { return Window(); }

  // The device context to draw on: the persistent image with AutoRedraw, else the window's.
  HDC hDC() const;
  bool AutoRedraw() const { return autoRedraw_; }
  void SetAutoRedraw(bool on);
  int ScaleMode() const { return scaleMode_; }
  void SetScaleMode(int mode) { scaleMode_ = mode; }
  double ScaleWidth() const;
  double ScaleHeight() const;
  // Converts a length between scale modes (1 twips, 3 pixels).
  static double ScaleX(double value, int from, int to);
  static double ScaleY(double value, int from, int to);
  double CurrentX = 0;
  double CurrentY = 0;

  void SetFont(const FontSpec& font) override;
  void SetPicture(IPicture* picture);
  IPicture* Picture() const { return picture_.get(); }
  // Clears to BackColor and the Picture; CurrentX and CurrentY go to 0.
  void Cls();
  void Refresh();
  // Draws a picture at (x, y) in scale units; width and height below 0 mean its own size.
  void PaintPicture(IPicture* picture, double x, double y, double width = -1, double height = -1);
  // Draws text at CurrentX/CurrentY in ForeColor; the next line starts below it.
  void Print(const std::wstring& text);
  double TextWidth(const std::wstring& text) const;
  double TextHeight(const std::wstring& text) const;

 protected:
  const wchar_t* WindowClass() const override { return L"AlbrixPictureBox"; }
  UINT ExtraClassStyle() const override { return CS_OWNDC; }  // hDC stays valid between calls
  DWORD ExtraStyle() const override { return WS_CLIPCHILDREN; }
  DWORD ExtraExStyle() const override { return borderStyle_ == 1 ? WS_EX_CLIENTEDGE : 0; }
  void Paint(HDC dc) override;
  LRESULT Handle(UINT message, WPARAM wp, LPARAM lp) override;
  double ToScale(int pixels) const override { return ScaleX(pixels, kPixels, scaleMode_); }

 private:
  void PrepareDC(HDC dc) const;
  void ResizeImage();
  void DrawBackground(HDC dc, const RECT& r) const;
  SIZE TextSize(const std::wstring& text) const;

  bool autoRedraw_;
  int scaleMode_;
  int borderStyle_;
  ComRef<IPicture> picture_;
  HDC imageDC_ = nullptr;
  HBITMAP image_ = nullptr;
  HGDIOBJ oldImage_ = nullptr;
  SIZE imageSize_{};
};

}  // namespace albrix

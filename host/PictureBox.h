#pragma once
// A picture box: a drawing surface that also holds other parts. With AutoRedraw it keeps a
// persistent image (what is drawn stays until Cls); without it the Paint event redraws.
// Coordinates follow ScaleMode: 1 twips (the default), 3 pixels, 2 points, 5 inches,
// 6 millimetres, 7 centimetres, 8 HIMETRIC, or 0, a user scale set by Scale or by assigning
// ScaleWidth or ScaleHeight.
#include <ocidl.h>

#include <optional>
#include <string>

#include "ComRef.h"
#include "IntrinsicPart.h"

namespace albrix {

// The optional parts of a PaintPicture call, in the box's scale: the size drawn (else the
// picture's own), the part of the picture taken (else all of it) and the raster operation.
struct PictureArea {
  std::optional<double> width1, height1, x2, y2, width2, height2;
  std::optional<DWORD> opcode;
};

class PictureBox : public IntrinsicPart {
 public:
  enum ScaleModes { kUser = 0, kTwips = 1, kPoints = 2, kPixels = 3, kInches = 5, kMillimetres = 6, kCentimetres = 7,
                    kHimetric = 8 };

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
  void SetScaleMode(int mode);
  double ScaleWidth() const;
  double ScaleHeight() const;
  // A user scale: (left, top) names the inner area's top left corner, (right, bottom) its
  // bottom right. Assigning ScaleWidth or ScaleHeight starts one from the current scale.
  void Scale(double left, double top, double right, double bottom);
  void SetScaleWidth(double width);
  void SetScaleHeight(double height);
  double ScaleLeft() const { return scaleMode_ == kUser ? userLeft_ : 0; }
  double ScaleTop() const { return scaleMode_ == kUser ? userTop_ : 0; }
  // Converts a length between the standard scale modes.
  static double ScaleX(double value, int from, int to);
  static double ScaleY(double value, int from, int to);
  // Converts a length between any scale modes, this box's user scale included.
  double ConvertX(double value, int from, int to) const;
  double ConvertY(double value, int from, int to) const;
  double CurrentX = 0;
  double CurrentY = 0;

  void SetFont(const FontSpec& font) override;
  void SetPicture(IPicture* picture);
  IPicture* Picture() const { return picture_.get(); }
  // Clears to BackColor and the Picture; CurrentX and CurrentY go to the scale's top left.
  void Cls();
  void Refresh();
  // Draws a picture at (x, y) in scale units; width and height below 0 mean its own size.
  void PaintPicture(IPicture* picture, double x, double y, double width = -1, double height = -1);
  void PaintPicture(IPicture* picture, double x1, double y1, const PictureArea& area);
  // Draws text at CurrentX/CurrentY in ForeColor; the next line starts below it.
  void Print(const std::wstring& text);
  double TextWidth(const std::wstring& text) const;
  double TextHeight(const std::wstring& text) const;

 protected:
  const wchar_t* WindowClass() const override { return L"AlbrixPictureBox"; }
  UINT ExtraClassStyle() const override { return CS_OWNDC; }  // hDC stays valid between calls
  // A picture box takes the focus by Tab, as a control does; labels, images and frames never.
  DWORD ExtraStyle() const override { return WS_CLIPCHILDREN | WS_TABSTOP; }
  DWORD ExtraExStyle() const override { return borderStyle_ == 1 ? WS_EX_CLIENTEDGE : 0; }
  void Paint(HDC dc) override;
  LRESULT Handle(UINT message, WPARAM wp, LPARAM lp) override;
  double ToScaleX(int pixels) const override;
  double ToScaleY(int pixels) const override;

 private:
  void PrepareDC(HDC dc) const;
  void ResizeImage();
  void DrawBackground(HDC dc, const RECT& r) const;
  SIZE TextSize(const std::wstring& text) const;
  SIZE InnerPixels() const;
  // Pixels per user unit; 1 when there is no usable user scale.
  double UserUnitX() const;
  double UserUnitY() const;
  // A position in the box's scale as a whole pixel.
  int PixelX(double x) const;
  int PixelY(double y) const;

  bool autoRedraw_;
  int scaleMode_;
  int borderStyle_;
  double userLeft_ = 0;
  double userTop_ = 0;
  double userWidth_ = 0;
  double userHeight_ = 0;
  ComRef<IPicture> picture_;
  HDC imageDC_ = nullptr;
  HBITMAP image_ = nullptr;
  HGDIOBJ oldImage_ = nullptr;
  SIZE imageSize_{};
};

}  // namespace albrix

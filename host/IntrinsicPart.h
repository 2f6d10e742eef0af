#pragma once
// The runtime's own parts that have a window (picture box, label, image): window, colours,
// font, mouse pointer (99 = the custom MouseIcon) and the mouse events Click, DblClick,
// MouseDown, MouseMove and MouseUp (Button, Shift, X, Y in the part's scale), and the keys of
// the focused part: KeyDown, KeyUp (KeyCode, Shift) and KeyPress (KeyAscii).
#include <string>

#include "FontSpec.h"
#include "GdiObject.h"
#include "KeyAsciiReader.h"
#include "Part.h"

namespace albrix {

class IntrinsicPart : public Part {
 public:
  IntrinsicPart(PartHost& host, const DesignPart& design, Part* container);
  ~IntrinsicPart() override;

  void Create() override;
  void Destroy() override;
  HWND Window() const override { return window_; }

  COLORREF BackColor() const { return backColor_; }
  void SetBackColor(COLORREF colour);
  COLORREF ForeColor() const { return foreColor_; }
  void SetForeColor(COLORREF colour);
  const FontSpec& Font() const { return font_; }
  virtual void SetFont(const FontSpec& font);
  int MousePointer() const { return mousePointer_; }
  void SetMousePointer(int pointer);
  void SetMouseIcon(HCURSOR icon) { mouseIcon_ = icon; }

 protected:
  virtual const wchar_t* WindowClass() const = 0;
  virtual UINT ExtraClassStyle() const { return 0; }
  virtual DWORD ExtraStyle() const { return 0; }
  virtual DWORD ExtraExStyle() const { return 0; }
  virtual void Paint(HDC dc) = 0;
  virtual LRESULT Handle(UINT message, WPARAM wp, LPARAM lp);
  // Pixels to the part's scale for mouse events.
  virtual double ToScaleX(int pixels) const { return pixels; }
  virtual double ToScaleY(int pixels) const { return pixels; }
  // Paints what the parent shows beneath this part (for transparent parts).
  void PaintParentBackground(HDC dc) const;
  HFONT FontHandle() const { return hfont_.get(); }
  const DesignValues& DesignOf() const { return design_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp);
  template <class T>
  friend LRESULT CALLBACK RouteToObject(HWND, UINT, WPARAM, LPARAM);
  void RaiseMouse(const wchar_t* event, UINT message, WPARAM wp, LPARAM lp);
  void RaiseKey(const wchar_t* event, WPARAM key, bool withShift);

  DesignValues design_;
  HWND window_ = nullptr;
  KeyAsciiReader keyAscii_;
  COLORREF backColor_;
  COLORREF foreColor_;
  FontSpec font_;
  GdiObject<HFONT> hfont_;
  int mousePointer_;
  HCURSOR mouseIcon_ = nullptr;
};

}  // namespace albrix

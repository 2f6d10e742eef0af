/*
 * Draws a control once, in the constructor, into a memory DC that holds a 32-bit top-down DIB
 * section, then reads that section's pixels directly. Drawn() tells whether the draw succeeded,
 * and At and CountOf compare pixels as COLORREF values.
 */
#pragma once
// A control drawn through IViewObject into a 32-bit memory bitmap, for reading pixels.
#include <ocidl.h>

#include <cstdint>

#include "GdiObject.h"

namespace albrix::test {

class ControlPicture {
 public:
  ControlPicture(IUnknown* control, int width, int height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_.reset(CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    bits_ = static_cast<std::uint32_t*>(bits);
    old_ = SelectObject(dc_, bitmap_.get());
    IViewObject* view = nullptr;
    if (SUCCEEDED(control->QueryInterface(IID_IViewObject, reinterpret_cast<void**>(&view)))) {
      RECTL bounds{0, 0, width, height};
      // The bounds cover the whole bitmap; drawn_ stays E_FAIL when the control offers no
      // IViewObject.
      drawn_ = view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, dc_, &bounds, nullptr, nullptr, 0);
      view->Release();
    }
    // Flushing GDI's batched drawing makes the bits complete before At reads them.
    GdiFlush();
  }
  ControlPicture(const ControlPicture&) = delete;
  ControlPicture& operator=(const ControlPicture&) = delete;
  ~ControlPicture() {
    // The original bitmap is selected back before the DC is deleted, so the DIB section is no
    // longer selected.
    SelectObject(dc_, old_);
    DeleteDC(dc_);
  }

  HRESULT Drawn() const { return drawn_; }
  COLORREF At(int x, int y) const {
    // Blue sits in the low byte, so 0x00FF8000 becomes RGB(255, 128, 0); x and y are not checked
    // against the bitmap.
    std::uint32_t p = bits_[y * width_ + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  // Pixels of a rectangle that are exactly `color`.
  int CountOf(COLORREF color, RECT r) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += At(x, y) == color;
    return n;
  }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  int width_, height_;
  HDC dc_ = nullptr;
  GdiObject<HBITMAP> bitmap_;
  HGDIOBJ old_ = nullptr;
  std::uint32_t* bits_ = nullptr;
  HRESULT drawn_ = E_FAIL;
};

}  // namespace albrix::test

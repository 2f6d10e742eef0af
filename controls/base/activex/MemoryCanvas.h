#pragma once
// A memory device context with a bitmap compatible with another context, for drawing
// without flicker and for reading pixels back.
#include <windows.h>

#include "GdiObject.h"

namespace albrix {

class MemoryCanvas {
 public:
  MemoryCanvas(HDC compatible, int width, int height)
      : dc_(CreateCompatibleDC(compatible)),
        bitmap_(CreateCompatibleBitmap(compatible, width > 0 ? width : 1, height > 0 ? height : 1)),
        old_(SelectObject(dc_, bitmap_.get())) {}
  MemoryCanvas(const MemoryCanvas&) = delete;
  MemoryCanvas& operator=(const MemoryCanvas&) = delete;
  ~MemoryCanvas() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
  }

  HDC dc() const { return dc_; }

 private:
  HDC dc_;
  GdiObject<HBITMAP> bitmap_;
  HGDIOBJ old_;
};

}  // namespace albrix

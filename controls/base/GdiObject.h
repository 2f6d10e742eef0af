#pragma once
// Owns one GDI object (brush, pen, bitmap, font, region) and deletes it when it goes.
#include <windows.h>

#include "UniqueObject.h"

namespace albrix {

struct DeleteGdiObject {
  void operator()(HGDIOBJ object) const { DeleteObject(object); }
};

template <typename T>
using GdiObject = UniqueObject<T, DeleteGdiObject>;

// Selects an object into a device context for one scope and puts the old one back.
class Selection {
 public:
  Selection(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;
  ~Selection() { SelectObject(dc_, old_); }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

}  // namespace albrix

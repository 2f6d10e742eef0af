#pragma once
// Lines drawn with one pen after another on a device context.
#include <windows.h>

#include <utility>

#include "GdiObject.h"

namespace albrix {

// Draws lines with one pen after another, each deleted when the next replaces it, and puts
// the context's own pen back at the end.
class PenSequence {
 public:
  explicit PenSequence(HDC dc) : dc_(dc) {}
  PenSequence(const PenSequence&) = delete;
  PenSequence& operator=(const PenSequence&) = delete;
  ~PenSequence() {
    if (original_) SelectObject(dc_, original_);
  }
  void Use(COLORREF colour) {
    GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, colour));
    const HGDIOBJ previous = SelectObject(dc_, pen.get());
    if (!original_) original_ = previous;
    pen_ = std::move(pen);
  }
  void LineTo(long x, long y) const { ::LineTo(dc_, x, y); }
  void MoveTo(long x, long y) const { MoveToEx(dc_, x, y, nullptr); }

 private:
  HDC dc_;
  HGDIOBJ original_ = nullptr;
  GdiObject<HPEN> pen_;
};

}  // namespace albrix

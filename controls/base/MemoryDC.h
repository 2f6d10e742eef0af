#pragma once
// A memory device context that puts back what was selected into it and is deleted when it
// goes. Objects selected into it must outlive it (declare them first).
#include <windows.h>

#include "UniqueObject.h"

namespace albrix {

struct DeleteMemoryDC {
  void operator()(HDC dc) const { DeleteDC(dc); }
};

class MemoryDC {
 public:
  explicit MemoryDC(HDC compatibleWith) : dc_(CreateCompatibleDC(compatibleWith)) {}
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;
  ~MemoryDC() {
    if (original_) SelectObject(dc_.get(), original_);
  }

  HDC get() const { return dc_.get(); }
  explicit operator bool() const { return static_cast<bool>(dc_); }

  void Select(HGDIOBJ object) {
    const HGDIOBJ previous = SelectObject(dc_.get(), object);
    if (!original_) original_ = previous;
  }

 private:
  UniqueObject<HDC, DeleteMemoryDC> dc_;
  HGDIOBJ original_ = nullptr;
};

}  // namespace albrix

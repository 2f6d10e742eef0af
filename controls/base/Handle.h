/*
 * Owns one kernel handle, which can be moved but not copied, and closes it on reset or
 * destruction.
 */
#pragma once
// Owns one kernel handle and closes it when it goes.
#include <windows.h>

namespace albrix {

class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE h) : h_(h) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  Handle(Handle&& other) noexcept : h_(other.release()) {}
  Handle& operator=(Handle&& other) noexcept {
    reset(other.release());
    return *this;
  }
  ~Handle() { reset(); }

  HANDLE get() const { return h_; }
  // Null and INVALID_HANDLE_VALUE both count as empty, so reset never passes either of them to
  // CloseHandle.
  explicit operator bool() const { return h_ != nullptr && h_ != INVALID_HANDLE_VALUE; }
  // Closes any held handle first, so an API that fills the returned address cannot leak it.
  HANDLE* put() {
    reset();
    return &h_;
  }
  HANDLE release() {
    HANDLE h = h_;
    h_ = nullptr;
    return h;
  }
  void reset(HANDLE h = nullptr) {
    if (*this) CloseHandle(h_);
    h_ = h;
  }

 private:
  HANDLE h_ = nullptr;
};

}  // namespace albrix

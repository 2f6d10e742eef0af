#pragma once
// Owns one internet handle (session or resource) and closes it when it goes.
#include <windows.h>
#include <wininet.h>

namespace albrix {

class InternetHandle {
 public:
  explicit InternetHandle(HINTERNET h = nullptr) : h_(h) {}
  InternetHandle(const InternetHandle&) = delete;
  InternetHandle& operator=(const InternetHandle&) = delete;
  ~InternetHandle() { reset(); }

  HINTERNET get() const { return h_; }
  explicit operator bool() const { return h_ != nullptr; }
  void reset() {
    if (h_) InternetCloseHandle(h_);
    h_ = nullptr;
  }

 private:
  HINTERNET h_;
};

}  // namespace albrix

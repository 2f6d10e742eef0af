#pragma once
// Holds one counted COM reference and releases it when it goes.
#include <unknwn.h>

#include <utility>

namespace albrix {

template <class T>
class ComRef {
 public:
  ComRef() = default;
  ComRef(T* p) : p_(p) {  // takes a new reference of its own
    if (p_) p_->AddRef();
  }
  ComRef(const ComRef& other) : ComRef(other.p_) {}
  ComRef(ComRef&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  ComRef& operator=(ComRef other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }
  ~ComRef() { reset(); }

  // Adopts a reference the caller already owns (an out parameter's result).
  static ComRef Adopt(T* p) {
    ComRef r;
    r.p_ = p;
    return r;
  }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  T** put() {
    reset();
    return &p_;
  }
  void** put_void() { return reinterpret_cast<void**>(put()); }
  T* detach() { return std::exchange(p_, nullptr); }
  void reset() {
    if (p_) std::exchange(p_, nullptr)->Release();
  }

  template <class U>
  ComRef<U> As(REFIID iid) const {
    ComRef<U> r;
    if (p_) p_->QueryInterface(iid, r.put_void());
    return r;
  }

 private:
  T* p_ = nullptr;
};

}  // namespace albrix

#pragma once
// Owns one platform object and gives it back through Close (a function object) when it goes.
namespace albrix {

template <typename T, typename Close>
class UniqueObject {
 public:
  UniqueObject() = default;
  explicit UniqueObject(T object) : object_(object) {}
  UniqueObject(const UniqueObject&) = delete;
  UniqueObject& operator=(const UniqueObject&) = delete;
  UniqueObject(UniqueObject&& other) noexcept : object_(other.release()) {}
  UniqueObject& operator=(UniqueObject&& other) noexcept {
    reset(other.release());
    return *this;
  }
  ~UniqueObject() { reset(); }

  T get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  T release() {
    T object = object_;
    object_ = nullptr;
    return object;
  }
  void reset(T object = nullptr) {
    if (object_) Close()(object_);
    object_ = object;
  }

 private:
  T object_ = nullptr;
};

}  // namespace albrix

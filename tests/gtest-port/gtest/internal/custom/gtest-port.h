// GoogleTest's place for a platform's own settings, ahead of its default on the include path.
//
// The tests are built with GTEST_IS_THREADSAFE=0 (see cmake/Dependencies.cmake), and
// GoogleTest's Windows death tests still need the handle owner that its thread-safe form
// declares; this is that owner, and the only addition.
#ifndef ALBRIX_GTEST_CUSTOM_PORT_H
#define ALBRIX_GTEST_CUSTOM_PORT_H

#if defined(_WIN32) && !GTEST_IS_THREADSAFE
namespace testing {
namespace internal {

// Owns one kernel handle (a void*, so that this header needs no <windows.h>).
class AutoHandle {
 public:
  typedef void* Handle;
  AutoHandle();
  explicit AutoHandle(Handle handle);
  ~AutoHandle();
  AutoHandle(const AutoHandle&) = delete;
  AutoHandle& operator=(const AutoHandle&) = delete;

  Handle Get() const { return handle_; }
  void Reset();
  void Reset(Handle handle);

 private:
  bool IsCloseable() const;

  Handle handle_;
};

}  // namespace internal
}  // namespace testing
#endif

#endif  // ALBRIX_GTEST_CUSTOM_PORT_H

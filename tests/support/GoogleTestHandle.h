// Read ahead of every GoogleTest source and test (cmake/Dependencies.cmake). The tests are
// built with GTEST_IS_THREADSAFE=0, and GoogleTest's Windows death tests still need the
// handle owner that only its thread-safe form declares; this is that owner.
#ifndef ALBRIX_GOOGLE_TEST_HANDLE_H
#define ALBRIX_GOOGLE_TEST_HANDLE_H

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

#endif  // ALBRIX_GOOGLE_TEST_HANDLE_H

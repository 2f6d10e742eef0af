// The handle owner GoogleTest's Windows death tests use (see GoogleTestHandle.h).
#include <windows.h>

#include <gtest/gtest.h>

namespace testing {
namespace internal {

AutoHandle::AutoHandle() : handle_(INVALID_HANDLE_VALUE) {}

AutoHandle::AutoHandle(Handle handle) : handle_(handle) {}

AutoHandle::~AutoHandle() { Reset(); }

void AutoHandle::Reset() { Reset(INVALID_HANDLE_VALUE); }

void AutoHandle::Reset(Handle handle) {
  if (handle_ == handle) return;
  if (IsCloseable()) CloseHandle(handle_);
  handle_ = handle;
}

bool AutoHandle::IsCloseable() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }

}  // namespace internal
}  // namespace testing

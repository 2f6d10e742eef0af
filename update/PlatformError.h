#pragma once
// A failure of the platform, raised to the caller with the platform's error number and its
// description in the system's words.
#include <windows.h>

#include <stdexcept>
#include <string>

namespace albrix {

class PlatformError : public std::runtime_error {
 public:
  PlatformError(DWORD number, std::wstring description);

  // The error of this number, with the system's description.
  static PlatformError Of(DWORD number);
  // The calling thread's last error.
  static PlatformError Last() { return Of(GetLastError()); }

  DWORD Number() const { return number_; }
  const std::wstring& Description() const { return description_; }

 private:
  DWORD number_;
  std::wstring description_;
};

}  // namespace albrix

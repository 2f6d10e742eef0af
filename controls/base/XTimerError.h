#pragma once
// The error a timer assignment reports when the platform has no timer left to give.
#include <windows.h>

#include <stdexcept>
#include <string>

namespace albrix {

class XTimerError : public std::runtime_error {
 public:
  static constexpr HRESULT kNoTimer = static_cast<HRESULT>(0x80047925);

  XTimerError() : std::runtime_error("no timer available") {}

  HRESULT Number() const { return kNoTimer; }
  std::wstring Source() const { return L"XTimer"; }
  std::wstring Description() const { return L"没有可用的计时器"; }
};

}  // namespace albrix

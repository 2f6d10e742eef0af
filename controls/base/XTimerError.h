#pragma once
// The error a timer assignment reports when the platform has no timer left to give.
#include "ControlError.h"

namespace albrix {

class XTimerError : public ControlError {
 public:
  static constexpr HRESULT kNoTimer = static_cast<HRESULT>(0x80047925);

  XTimerError() : ControlError("no timer available", kNoTimer, L"XTimer", L"没有可用的计时器") {}
};

}  // namespace albrix

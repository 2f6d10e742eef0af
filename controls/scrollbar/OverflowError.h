#pragma once
// The platform's overflow error (number 6): step arithmetic of a scroll bar left the 32-bit
// range. It goes to the engine's caller; out of a control member the framework's guard
// reports it as automation error 6 with the runtime's standard text, and input from window
// messages drops the step.
#include <stdexcept>
#include <string>

namespace albrix {

class OverflowError : public std::overflow_error {
 public:
  static constexpr long kNumber = 6;

  OverflowError() : std::overflow_error("overflow") {}

  long Number() const { return kNumber; }
  std::wstring Description() const { return L"溢出"; }
};

}  // namespace albrix

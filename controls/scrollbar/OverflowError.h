#pragma once
// The platform's overflow error (number 6): step arithmetic of a scroll bar left the 32-bit
// range. The control that hosts the engine hands it on to its caller as an automation error
// with the number and the runtime's standard text.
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

#pragma once
// Why the archive tool stops: the message it prints before it exits.
#include <stdexcept>
#include <string>

namespace albrix {

class UnpackError : public std::runtime_error {
 public:
  explicit UnpackError(std::wstring message) : std::runtime_error("unpack failed"), message_(std::move(message)) {}
  const std::wstring& Message() const { return message_; }

 private:
  std::wstring message_;
};

}  // namespace albrix

#pragma once
// An error a control reports to its caller as an automation error: the HRESULT, the
// source and the description a caller reads from its error information. An empty source
// stands for the library's own name.
#include <windows.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace albrix {

class ControlError : public std::runtime_error {
 public:
  ControlError(const char* what, HRESULT number, std::wstring source, std::wstring description)
      : std::runtime_error(what), number_(number), source_(std::move(source)), description_(std::move(description)) {}

  HRESULT Number() const { return number_; }
  const std::wstring& Source() const { return source_; }
  const std::wstring& Description() const { return description_; }

 private:
  HRESULT number_;
  std::wstring source_;
  std::wstring description_;
};

}  // namespace albrix

#pragma once
// A failure of the data layer, with a description a message box can show.
#include <stdexcept>
#include <string>

#include "AnsiText.h"

namespace albrix {

class DataError : public std::runtime_error {
 public:
  explicit DataError(std::wstring description)
      : std::runtime_error(ToAnsi(description)), description_(std::move(description)) {}

  const std::wstring& Description() const { return description_; }

 private:
  std::wstring description_;
};

}  // namespace albrix

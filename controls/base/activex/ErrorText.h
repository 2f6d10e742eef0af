#pragma once
// The standard text of a runtime error number, for errors raised with a number only.
#include <string>

namespace albrix {

std::wstring StandardErrorText(long number);

}  // namespace albrix

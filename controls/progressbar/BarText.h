#pragma once
// The text a progress bar draws: "#V#" becomes the value, "#M#" the maximum and "#%#" the
// percentage of value in maximum (nearest whole number, ties to even; 0 when the
// maximum is 0).
#include <string>

namespace albrix {

// numerator / denominator rounded to nearest, ties to even; denominator > 0.
long long RoundHalfEven(long long numerator, long long denominator);
long Percentage(long value, long max);
std::wstring ExpandBarText(const std::wstring& text, long value, long max);

}  // namespace albrix

/*
 * Expands a progress bar's text: each "#V#", "#M#" and "#%#" is replaced by the value, the maximum
 * and the percentage, which is value*100/max rounded to nearest with ties to even.
 */
#include "BarText.h"

namespace albrix {

long long RoundHalfEven(long long numerator, long long denominator) {
  if (denominator < 0) numerator = -numerator, denominator = -denominator;
  long long quotient = numerator / denominator;
  long long remainder = numerator % denominator;
  // C++ division truncates toward zero, so a negative numerator is moved to floor division and the
  // remainder lands in [0, denominator): -5/2 gives quotient -3, remainder 1.
  if (remainder < 0) remainder += denominator, --quotient;  // floor division
  long long twice = remainder * 2;
  // 100/8 leaves quotient 12, remainder 4, twice 8 equals 8, and 12 is even, so the result is 12.
  // 300/8 gives 37, which is odd, so the result is 38.
  if (twice > denominator || (twice == denominator && quotient % 2 != 0)) ++quotient;
  return quotient;
}

long Percentage(long value, long max) {
  // Widened before multiplying so value*100 cannot overflow long.
  return max == 0 ? 0 : long(RoundHalfEven(static_cast<long long>(value) * 100, max));
}

std::wstring ExpandBarText(const std::wstring& text, long value, long max) {
  const std::wstring values[] = {std::to_wstring(value), std::to_wstring(max), std::to_wstring(Percentage(value, max))};
  const wchar_t* marks[] = {L"#V#", L"#M#", L"#%#"};
  std::wstring out;
  for (std::size_t i = 0; i < text.size();) {
    bool replaced = false;
    for (int m = 0; m < 3 && !replaced; ++m) {
      // Near the end of the text, compare sees fewer than three characters, does not match, and
      // reads nothing past the end.
      if (text.compare(i, 3, marks[m]) == 0) {
        out += values[m];
        i += 3;
        replaced = true;
      }
    }
    if (!replaced) out += text[i++];
  }
  return out;
}

}  // namespace albrix

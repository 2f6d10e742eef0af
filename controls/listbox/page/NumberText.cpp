/*
 * Reads decimal numbers from wide text. NumberPrefix scans an optional sign, digits, an optional
 * point with fraction, and an exponent marked e, E, d or D, which it rewrites as e for strtod. It
 * also reports how many characters it consumed. LeadingNumber takes the prefix after spaces or
 * tabs, WholeNumber requires that prefix to fill the trimmed text, and ItemValue rounds and
 * range-checks it.
 */
#include "NumberText.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace albrix {

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// The longest number at the start of `text`: its characters and how many were read.
std::string NumberPrefix(std::wstring_view text, size_t& used) {
  std::string number;
  size_t i = 0;
  auto digits = [&] {
    size_t n = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++n) number += static_cast<char>(text[i]);
    return n;
  };
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) number += static_cast<char>(text[i++]);
  size_t count = digits();
  if (i < text.size() && text[i] == L'.') {
    number += '.';
    ++i;
    count += digits();
  }
  // A sign or point with no digit on either side is no number: "+", "." and "-." all give used 0.
  if (count == 0) {
    used = 0;
    return {};
  }
  used = i;
  // An exponent counts only with digits after it.
  if (i < text.size() && (text[i] == L'e' || text[i] == L'E' || text[i] == L'd' || text[i] == L'D')) {
    size_t j = i + 1;
    std::string exponent = "e";
    if (j < text.size() && (text[j] == L'+' || text[j] == L'-')) exponent += static_cast<char>(text[j++]);
    size_t n = 0;
    for (; j < text.size() && IsDigit(text[j]); ++j, ++n) exponent += static_cast<char>(text[j]);
    if (n > 0) {
      number += exponent;
      used = j;
    }
  }
  return number;
}

}  // namespace

double LeadingNumber(std::wstring_view text) {
  size_t start = 0;
  while (start < text.size() && IsBlank(text[start])) ++start;
  size_t used = 0;
  const std::string number = NumberPrefix(text.substr(start), used);
  return used == 0 ? 0.0 : std::strtod(number.c_str(), nullptr);
}

std::optional<double> WholeNumber(std::wstring_view text) {
  size_t start = 0, end = text.size();
  while (start < end && IsBlank(text[start])) ++start;
  while (end > start && IsBlank(text[end - 1])) --end;
  size_t used = 0;
  const std::string number = NumberPrefix(text.substr(start, end - start), used);
  // Anything after the number fails, so "12x" gives nothing while "  12 " gives 12.
  if (used == 0 || used != end - start) return std::nullopt;
  return std::strtod(number.c_str(), nullptr);
}

std::optional<long> ItemValue(double number) {
  const double rounded = std::nearbyint(number);
  // The negated test also rejects NaN, which fails both comparisons.
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) return std::nullopt;
  return static_cast<long>(rounded);
}

}  // namespace albrix

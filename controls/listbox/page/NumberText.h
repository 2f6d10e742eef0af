#pragma once
// Numbers in the item-value lines of the item-list page, read as the host's runtime reads
// them: in double precision, with an optional sign, one decimal point and an exponent.
#include <optional>
#include <string_view>

namespace albrix {

// The number at the start of a text (leading blanks skipped); 0 when it starts with none.
double LeadingNumber(std::wstring_view text);

// The text read as a whole number (blanks around it allowed); nothing when it is not one.
std::optional<double> WholeNumber(std::wstring_view text);

// An item value: a whole number rounded to the nearest 32-bit integer (ties to even);
// nothing when it lies outside the 32-bit range.
std::optional<long> ItemValue(double number);

}  // namespace albrix

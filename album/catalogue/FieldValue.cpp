/*
 * Converts the held variant on demand by switching on its index. A kind that cannot be converted
 * throws DataError through TypeMismatch. ParseDate reads dates from ASCII text and checks them
 * against the calendar.
 */
#include "FieldValue.h"

#include <cmath>
#include <cstdio>
#include <cwchar>

#include "DataError.h"

namespace albrix {
namespace {

// These indices follow the order of the variant's alternatives, and GetKind casts the index to
// Kind, so all three orders must match.
enum { kNull, kInteger, kNumber, kDate, kText, kBytes };

[[noreturn]] void TypeMismatch() { throw DataError(L"类型不匹配：该字段的值不能这样转换。"); }

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Year 1900 gives February 28 days, since it divides by 100 but not by 400; year 2000 gives 29.
int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Reads `count` decimal digits at `text[at]`; -1 when any of them is not a digit.
int Digits(std::string_view text, size_t at, size_t count) {
  int value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

bool FieldValue::ParseDate(std::string_view text, albrix::Date& date) {
  // The length check keeps Digits within the first ten characters, and an eleventh character must
  // be a space or 'T'.
  if (text.size() < 10 || text[4] != '-' || text[7] != '-') return false;
  if (text.size() > 10 && text[10] != ' ' && text[10] != 'T') return false;
  const int year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
  // A non-digit makes Digits return -1, which fails these range checks, as does day 30 of
  // February.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
  date = {year, month, day};
  return true;
}

std::wstring FieldValue::AsText() const {
  switch (value_.index()) {
    case kNull:
      return L"";
    case kInteger:
      return std::to_wstring(std::get<std::int64_t>(value_));
    case kNumber: {
      wchar_t text[32];
      std::swprintf(text, 32, L"%.15g", std::get<double>(value_));
      return text;
    }
    case kDate: {
      const albrix::Date& d = std::get<albrix::Date>(value_);
      wchar_t text[16];
      std::swprintf(text, 16, L"%04d-%02d-%02d", d.year, d.month, d.day);
      return text;
    }
    case kText:
      return std::get<std::wstring>(value_);
    default:
      TypeMismatch();
  }
}

double FieldValue::AsNumber() const {
  switch (value_.index()) {
    case kInteger:
      return static_cast<double>(std::get<std::int64_t>(value_));
    case kNumber:
      return std::get<double>(value_);
    case kText: {
      const std::wstring& text = std::get<std::wstring>(value_);
      wchar_t* end = nullptr;
      const double number = std::wcstod(text.c_str(), &end);
      while (end != text.c_str() && *end == L' ') ++end;
      if (end == text.c_str() || *end != L'\0') TypeMismatch();
      return number;
    }
    default:
      TypeMismatch();
  }
}

std::int64_t FieldValue::AsInteger() const {
  if (value_.index() == kInteger) return std::get<std::int64_t>(value_);
  const double number = AsNumber();
  // Keeps the value inside the 64-bit range before the cast; NaN fails the comparison and is a
  // mismatch too.
  if (!(std::fabs(number) < 9.2e18)) TypeMismatch();
  // nearbyint follows the current rounding mode, which by default turns 2.5 into 2.
  return static_cast<std::int64_t>(std::nearbyint(number));
}

const albrix::Bytes& FieldValue::AsBytes() const {
  if (value_.index() != kBytes) TypeMismatch();
  return std::get<albrix::Bytes>(value_);
}

albrix::Date FieldValue::AsDate() const {
  if (value_.index() == kDate) return std::get<albrix::Date>(value_);
  if (value_.index() != kText) TypeMismatch();
  const std::wstring& text = std::get<std::wstring>(value_);
  std::string ascii;
  // Only the ASCII characters before the first wider one are kept, so a date followed by other
  // text still parses.
  for (size_t i = 0; i < text.size() && text[i] < 0x80; ++i) ascii.push_back(static_cast<char>(text[i]));
  albrix::Date date;
  if (!ParseDate(ascii, date)) TypeMismatch();
  return date;
}

std::size_t FieldValue::ActualSize() const {
  switch (value_.index()) {
    case kNull:
      return 0;
    case kText:
      return std::get<std::wstring>(value_).size();
    case kBytes:
      return std::get<albrix::Bytes>(value_).size();
    default:
      return 8;
  }
}

}  // namespace albrix

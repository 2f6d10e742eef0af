#pragma once
// The value of one field of one record: Null, a whole number, a real number, a date, a text
// or bytes, with the conversions the windows apply to it.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace albrix {

// Dates are kept as calendar days; the databases store them as "YYYY-MM-DD" text.
struct Date {
  int year = 0;
  int month = 0;
  int day = 0;
  bool operator==(const Date& other) const {
    return year == other.year && month == other.month && day == other.day;
  }
};

using Bytes = std::vector<unsigned char>;

class FieldValue {
 public:
  enum class Kind { Null, Integer, Number, Date, Text, Bytes };

  FieldValue() = default;
  explicit FieldValue(std::int64_t value) : value_(value) {}
  explicit FieldValue(double value) : value_(value) {}
  explicit FieldValue(albrix::Date value) : value_(value) {}
  explicit FieldValue(std::wstring value) : value_(std::move(value)) {}
  explicit FieldValue(albrix::Bytes value) : value_(std::move(value)) {}

  Kind GetKind() const { return static_cast<Kind>(value_.index()); }
  bool IsNull() const { return GetKind() == Kind::Null; }

  // Null reads as "", a date as "YYYY-MM-DD", a real number with up to 15 significant
  // digits and no trailing zeros. Bytes have no text: DataError.
  std::wstring AsText() const;
  // Numbers, and texts that hold a number; anything else is a DataError.
  double AsNumber() const;
  // AsNumber rounded to the nearest whole number (halves to even).
  std::int64_t AsInteger() const;
  // The bytes of a byte value; DataError for any other kind.
  const albrix::Bytes& AsBytes() const;
  // A date, or a text that starts with "YYYY-MM-DD"; anything else is a DataError.
  albrix::Date AsDate() const;

  // Bytes held: characters of a text, bytes of a byte value, 0 for Null, 8 for the rest.
  std::size_t ActualSize() const;

  // Reads "YYYY-MM-DD" at the start of a text (a time may follow); false when it is none.
  static bool ParseDate(std::string_view text, albrix::Date& date);

 private:
  std::variant<std::monostate, std::int64_t, double, albrix::Date, std::wstring, albrix::Bytes> value_;
};

}  // namespace albrix

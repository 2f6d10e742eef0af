// Field values and the conversions the windows apply to them.
#include "FieldValue.h"

#include <gtest/gtest.h>

#include "DataError.h"

namespace albrix {
namespace {

TEST(FieldValueTest, EveryKindReadsAsText) {
  // A null value reads as empty text, a date reads as year-month-day with two-digit month and day,
  // and a bytes value cannot be read as text at all.
  EXPECT_EQ(FieldValue().AsText(), L"");
  EXPECT_EQ(FieldValue(std::int64_t{36920000}).AsText(), L"36920000");
  EXPECT_EQ(FieldValue(0.5).AsText(), L"0.5");
  EXPECT_EQ(FieldValue(1234.25).AsText(), L"1234.25");
  EXPECT_EQ(FieldValue(Date{1974, 3, 8}).AsText(), L"1974-03-08");
  EXPECT_EQ(FieldValue(std::wstring(L"熊猫")).AsText(), L"熊猫");
  EXPECT_THROW(FieldValue(Bytes{1, 2}).AsText(), DataError);
}

TEST(FieldValueTest, NumbersComeFromNumbersAndNumericTexts) {
  // 5000 / 10000 compares exactly equal to 0.5, because both sides are exact in a double.
  EXPECT_EQ(FieldValue(std::int64_t{5000}).AsNumber() / 10000, 0.5);
  // Spaces around numeric text are ignored, but any other character, as in 12万, makes the
  // conversion throw; null throws too.
  EXPECT_EQ(FieldValue(std::wstring(L" 12.5 ")).AsNumber(), 12.5);
  EXPECT_EQ(FieldValue(2.5).AsInteger(), 2);  // halves to even
  EXPECT_EQ(FieldValue(3.5).AsInteger(), 4);
  EXPECT_THROW(FieldValue(std::wstring(L"12万")).AsNumber(), DataError);
  EXPECT_THROW(FieldValue().AsNumber(), DataError);
  EXPECT_THROW(FieldValue(Date{1990, 1, 1}).AsInteger(), DataError);
}

TEST(FieldValueTest, DatesAreCalendarDaysOfYearMonthDayText) {
  struct Case {
    const char* text;
    bool ok;
    Date date;
  };
  // A time after the date is ignored; 1900 is not a leap year, so its February 29 fails; month and
  // day need two digits, and the dashes are required.
  const Case cases[] = {{"1990-01-05", true, {1990, 1, 5}},   {"2000-02-29", true, {2000, 2, 29}},
                        {"1990-01-05 10:30:00", true, {1990, 1, 5}}, {"1900-02-29", false, {}},
                        {"1990-13-01", false, {}},             {"1990-1-5", false, {}},
                        {"19900105", false, {}},               {"", false, {}}};
  for (const Case& c : cases) {
    Date date;
    // Only the result is checked on failure; what the date argument then holds is left untested.
    EXPECT_EQ(FieldValue::ParseDate(c.text, date), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(date, c.date) << c.text;
    }
  }
  EXPECT_EQ(FieldValue(std::wstring(L"2004-07-01")).AsDate(), (Date{2004, 7, 1}));
  EXPECT_THROW(FieldValue(std::wstring(L"七月")).AsDate(), DataError);
}

TEST(FieldValueTest, ActualSizeIsZeroForNull) {
  // ActualSize counts bytes for a bytes value and characters for text, so two characters give 2;
  // null gives 0, while AsBytes on null throws.
  EXPECT_EQ(FieldValue().ActualSize(), 0u);
  EXPECT_EQ(FieldValue(Bytes{0x47}).ActualSize(), 1u);
  EXPECT_EQ(FieldValue(Bytes{}).ActualSize(), 0u);
  EXPECT_EQ(FieldValue(std::wstring(L"邮票")).ActualSize(), 2u);
  EXPECT_THROW(FieldValue().AsBytes(), DataError);
}

}  // namespace
}  // namespace albrix

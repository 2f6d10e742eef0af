// Item values read as the host's runtime reads numbers.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "NumberText.h"

namespace albrix {
namespace {

// Each row gives a text, what LeadingNumber reads from its start (0 when nothing there reads as a
// number), and what WholeNumber reads (nullopt unless the whole text, blanks around it allowed, is
// one number). For example, "12abc" gives 12 and nullopt.
struct NumberCase {
  const wchar_t* text;
  double leading;                 // LeadingNumber
  std::optional<double> whole;    // WholeNumber
};

class NumberTextTest : public testing::TestWithParam<NumberCase> {};

// The rows show D serving as an exponent mark as E does ("2D2" is 200), and an exponent with no
// digits being dropped ("2e" leads with 2 but is no whole number).
TEST_P(NumberTextTest, ReadsTheLeadingAndTheWholeNumber) {
  EXPECT_EQ(LeadingNumber(GetParam().text), GetParam().leading);
  EXPECT_EQ(WholeNumber(GetParam().text), GetParam().whole);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, NumberTextTest,
    testing::Values(NumberCase{L"12", 12, 12}, NumberCase{L"  -7 ", -7, -7}, NumberCase{L"+3", 3, 3},
                    NumberCase{L"1.5", 1.5, 1.5}, NumberCase{L".5", 0.5, 0.5}, NumberCase{L"2e3", 2000, 2000},
                    NumberCase{L"2D2", 200, 200}, NumberCase{L"12abc", 12, std::nullopt},
                    NumberCase{L"2e", 2, std::nullopt}, NumberCase{L"x", 0, std::nullopt},
                    NumberCase{L"", 0, std::nullopt}, NumberCase{L"-", 0, std::nullopt},
                    NumberCase{L".", 0, std::nullopt}, NumberCase{L"9999999999", 9999999999.0, 9999999999.0}));

struct ValueCase {
  double number;
  std::optional<long> value;
};

class ItemValueTest : public testing::TestWithParam<ValueCase> {};

// ItemValue rounds halves to even (2.5 to 2, 3.5 to 4, -2.5 to -2) and gives nullopt outside the
// 32-bit signed range. For example, 2147483647.5 rounds to 2147483648, one past the top.
TEST_P(ItemValueTest, RoundsToEvenWithinTheLongRange) { EXPECT_EQ(ItemValue(GetParam().number), GetParam().value); }

// The bottom value is written -2147483647L - 1 because the literal 2147483648 does not fit in a
// long, so -2147483648L would negate a wider type.
INSTANTIATE_TEST_SUITE_P(Values, ItemValueTest,
                         testing::Values(ValueCase{2.5, 2}, ValueCase{3.5, 4}, ValueCase{-2.5, -2},
                                         ValueCase{2147483647.0, 2147483647L},
                                         ValueCase{2147483647.5, std::nullopt},
                                         ValueCase{-2147483648.0, -2147483647L - 1},
                                         ValueCase{-2147483649.0, std::nullopt},
                                         ValueCase{9999999999.0, std::nullopt}));

}  // namespace
}  // namespace albrix

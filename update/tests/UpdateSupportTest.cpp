/*
 * Tests two helpers. AddBackslash adds a backslash only when one is missing, even to an empty
 * path. SameVersion compares versions part by part as text, so "1.02" and "1.2" differ and so do
 * "1.2" and "1.2.0".
 */
#include "UpdateSupport.h"

#include <gtest/gtest.h>

namespace albrix {
namespace {

TEST(UpdateSupportTest, AddBackslash) {
  EXPECT_EQ(AddBackslash(L"C:\\Album"), L"C:\\Album\\");
  EXPECT_EQ(AddBackslash(L"C:\\Album\\"), L"C:\\Album\\");
  EXPECT_EQ(AddBackslash(L""), L"\\");
  EXPECT_EQ(AddBackslash(L"C:\\集邮"), L"C:\\集邮\\");
}

TEST(UpdateSupportTest, SameVersionComparesPartsAsText) {
  struct Case {
    const wchar_t* a;
    const wchar_t* b;
    bool same;
  };
  for (const Case& c : {Case{L"1.2", L"1.2", true}, Case{L"1.2", L"1.2.0", false},
                        Case{L"1.02", L"1.2", false}, Case{L"1.10", L"1.9", false},
                        Case{L"", L"", true}, Case{L"1.2.3", L"1.2.3", true}, Case{L"1.2", L"", false}}) {
    EXPECT_EQ(SameVersion(c.a, c.b), c.same) << c.a << " vs " << c.b;
    // Each case also runs with its operands swapped, so the comparison must give the same answer
    // both ways.
    EXPECT_EQ(SameVersion(c.b, c.a), c.same) << c.b << " vs " << c.a;
  }
}

}  // namespace
}  // namespace albrix

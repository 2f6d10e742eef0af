/*
 * Runs `EntryPath` over a table of names, each paired with the path it should become or with
 * nullptr when it must be refused. When a refused name does give a path, the failure message
 * prints that path.
 */
#include <gtest/gtest.h>

#include "EntryPath.h"

namespace albrix {
namespace {

struct Case {
  const wchar_t* name;
  const wchar_t* path;  // nullptr: refused
};

class EntryPathTest : public ::testing::TestWithParam<Case> {};

TEST_P(EntryPathTest, NameBecomesAPathBelowTheTargetOrIsRefused) {
  const auto path = EntryPath(GetParam().name);
  if (GetParam().path) {
    ASSERT_TRUE(path.has_value()) << GetParam().name;
    EXPECT_EQ(*path, GetParam().path);
  } else {
    EXPECT_FALSE(path.has_value()) << GetParam().name << L" gave " << path.value_or(L"");
  }
}

// Names that only begin like a device or mix dots with letters, such as "console.txt", "com10" and
// "a..b", stay valid; "data/... /x" and "data/. ./x" are refused because those parts hold nothing
// but dots and blanks.
const Case kCases[] = {
    {L"readme.txt", L"readme.txt"},
    {L"data/cat.db", L"data\\cat.db"},
    {L"data/", L"data"},
    {L"data\\sub\\x.bin", L"data\\sub\\x.bin"},
    {L"./a//b/./c.txt", L"a\\b\\c.txt"},
    {L"图片/邮票.txt", L"图片\\邮票.txt"},
    {L"a..b/..c", L"a..b\\..c"},
    {L"console.txt", L"console.txt"},
    {L"com10", L"com10"},
    {L"../evil.txt", nullptr},
    {L"..\\evil.txt", nullptr},
    {L"data/../../evil.txt", nullptr},
    {L"data/..", nullptr},
    {L"data/... /x", nullptr},
    {L"data/. ./x", nullptr},
    {L"/abs.txt", nullptr},
    {L"\\abs.txt", nullptr},
    {L"\\\\server\\share\\x", nullptr},
    {L"C:/abs.txt", nullptr},
    {L"C:evil.txt", nullptr},
    {L"file.txt:stream", nullptr},
    {L"data/CON", nullptr},
    {L"nul.txt", nullptr},
    {L"com1", nullptr},
    {L"lpt9.log", nullptr},
    {L"tab\there", nullptr},
    {L"what?.txt", nullptr},
    {L"a|b", nullptr},
    {L"data/<x>", nullptr},
    {L"say \"hi\"", nullptr},
    {L"star*", nullptr},
    {L"", nullptr},
    {L"./", nullptr},
};

INSTANTIATE_TEST_SUITE_P(Names, EntryPathTest, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace albrix

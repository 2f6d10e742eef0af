#include "EntryPath.h"

#include <gtest/gtest.h>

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

INSTANTIATE_TEST_SUITE_P(Names, EntryPathTest,
                         ::testing::Values(Case{L"readme.txt", L"readme.txt"},
                                           Case{L"data/cat.db", L"data\\cat.db"},
                                           Case{L"data/", L"data"},
                                           Case{L"data\\sub\\x.bin", L"data\\sub\\x.bin"},
                                           Case{L"./a//b/./c.txt", L"a\\b\\c.txt"},
                                           Case{L"图片/邮票.txt", L"图片\\邮票.txt"},
                                           Case{L"a..b/..c", L"a..b\\..c"},
                                           Case{L"../evil.txt", nullptr},
                                           Case{L"..\\evil.txt", nullptr},
                                           Case{L"data/../../evil.txt", nullptr},
                                           Case{L"data/..", nullptr},
                                           Case{L"data/... /x", nullptr},
                                           Case{L"data/. ./x", nullptr},
                                           Case{L"/abs.txt", nullptr},
                                           Case{L"\\abs.txt", nullptr},
                                           Case{L"\\\\server\\share\\x", nullptr},
                                           Case{L"C:/abs.txt", nullptr},
                                           Case{L"C:evil.txt", nullptr},
                                           Case{L"file.txt:stream", nullptr},
                                           Case{L"data/CON", nullptr},
                                           Case{L"nul.txt", nullptr},
                                           Case{L"com1", nullptr},
                                           Case{L"lpt9.log", nullptr},
                                           Case{L"console.txt", L"console.txt"},
                                           Case{L"com10", L"com10"},
                                           Case{L"tab\there", nullptr},
                                           Case{L"what?.txt", nullptr},
                                           Case{L"a|b", nullptr},
                                           Case{L"data/<x>", nullptr},
                                           Case{L"say \"hi\"", nullptr},
                                           Case{L"star*", nullptr},
                                           Case{L"", nullptr},
                                           Case{L"./", nullptr}));

}  // namespace
}  // namespace albrix

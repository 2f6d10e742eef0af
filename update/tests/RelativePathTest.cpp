// The one rule for names from the version file, an archive and the journal.
#include "RelativePath.h"

#include <gtest/gtest.h>

namespace albrix {
namespace {

// One row of the table: a name as it may appear, and the path RelativePath must make of it, or
// nullptr when the name must be refused.
struct Case {
  const wchar_t* name;
  const wchar_t* path;  // nullptr: refused
};

class RelativePathTest : public ::testing::TestWithParam<Case> {};

// Checks RelativePath against the row; on a wrong acceptance the message also prints the path it
// produced. It then checks IsFileName against the same row.
TEST_P(RelativePathTest, NameBecomesAPathBelowTheFolderOrIsRefused) {
  const auto path = RelativePath(GetParam().name);
  if (GetParam().path) {
    ASSERT_TRUE(path.has_value()) << GetParam().name;
    EXPECT_EQ(*path, GetParam().path);
  } else {
    EXPECT_FALSE(path.has_value()) << GetParam().name << L" gave " << path.value_or(L"");
  }
  // A name of one part is a file name exactly when it is a path of itself.
  const std::wstring name = GetParam().name;
  // Only one-part names take part, so IsFileName must agree with RelativePath there: "com10" is
  // accepted as a path, so it must be a file name; "com1" is refused, so it must not be.
  if (!name.empty() && name.find_first_of(L"\\/") == std::wstring::npos && name != L".") {
    EXPECT_EQ(IsFileName(name), GetParam().path != nullptr) << GetParam().name;
  }
}

// Accepted names get backslashes for slashes and lose "." parts, doubled separators and a trailing
// separator. Refused are "..", parts of dots or blanks only or ending in a dot or blank, and
// rooted, drive, share and stream names. Device names are refused with any case or extension, and
// so is COM or LPT with a digit 0 to 9 or superscript 1 to 3. "com10", "comx", "com´" and "lpt⁴"
// stay accepted.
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
    {L"comx", L"comx"},
    {L"com\u00B4", L"com\u00B4"},
    {L"lpt\u2074", L"lpt\u2074"},
    {L" lead", L" lead"},
    {L"", L""},
    {L"./", L""},
    {L"../evil.txt", nullptr},
    {L"..\\evil.txt", nullptr},
    {L"data/../../evil.txt", nullptr},
    {L"data/..", nullptr},
    {L"..", nullptr},
    {L"...", nullptr},
    {L"data/... /x", nullptr},
    {L"data/. ./x", nullptr},
    {L"data/ /x", nullptr},
    {L"   ", nullptr},
    {L"trailing.", nullptr},
    {L"trailing ", nullptr},
    {L"data./x", nullptr},
    {L"/abs.txt", nullptr},
    {L"\\abs.txt", nullptr},
    {L"\\\\server\\share\\x", nullptr},
    {L"C:/abs.txt", nullptr},
    {L"C:evil.txt", nullptr},
    {L"file.txt:stream", nullptr},
    {L"data/CON", nullptr},
    {L"nul.txt", nullptr},
    {L"NUL .txt", nullptr},
    {L"com1", nullptr},
    {L"COM0", nullptr},
    {L"lpt9.log", nullptr},
    {L"LPT0.dat", nullptr},
    {L"conin$", nullptr},
    {L"COM\u00B9", nullptr},
    {L"COM\u00B2.txt", nullptr},
    {L"data/com\u00B3.x/maps", nullptr},
    {L"LPT\u00B9", nullptr},
    {L"lpt\u00B2.log", nullptr},
    {L"LPT\u00B3 .a.b", nullptr},
    {L"tab\there", nullptr},
    {L"Albrix.exe\tz\\new.txt", nullptr},
    {L"line\nbreak", nullptr},
    {L"bell\a", nullptr},
    {L"\x1F", nullptr},
    {L"what?.txt", nullptr},
    {L"a|b", nullptr},
    {L"data/<x>", nullptr},
    {L"say \"hi\"", nullptr},
    {L"star*", nullptr},
};

// Runs the test once for each row of kCases.
INSTANTIATE_TEST_SUITE_P(Names, RelativePathTest, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace albrix

/*
 * Checks the profile helpers against a file in a fresh temporary folder: single values written and
 * read back by section and key, long values cut to 254 bytes of system code page text without
 * splitting a character, and whole sections read into parallel key and value arrays.
 * ReadIniSection returns the highest index filled, not the count, and returns -1 when there is
 * nothing to read, leaving the caller's arrays as they were.
 */
#include "PProfile.h"

#include <gtest/gtest.h>

#include "AnsiText.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace albrix {
namespace {

using test::TempFolder;
using test::WriteBytes;

std::wstring Repeat(const std::wstring& piece, int times) {
  std::wstring s;
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

// folder_ is declared before ini_, so it exists when ini_ is built from its path; the file itself
// appears only on the first write.
class PProfileTest : public ::testing::Test {
 protected:
  TempFolder folder_;
  std::wstring ini_ = folder_ / L"info.dat";
};

// Three different misses each read as an empty string: no file at all, a key absent from a present
// section, and a section absent from the file.
TEST_F(PProfileTest, MissingFileSectionOrKeyReadsEmpty) {
  EXPECT_EQ(ReadIniString(L"PROGRAME", L"hWnd", ini_), L"");
  WriteIniString(L"PROGRAME", L"hWnd", L"1234", ini_);
  EXPECT_EQ(ReadIniString(L"PROGRAME", L"ExeName", ini_), L"");
  EXPECT_EQ(ReadIniString(L"UPDATE", L"hWnd", ini_), L"");
  EXPECT_EQ(ReadIniString(L"PROGRAME", L"hWnd", ini_), L"1234");
}

TEST_F(PProfileTest, WritesChineseSectionKeyAndValue) {
  WriteIniString(L"LIST", L"纪念邮票", L"JNP", ini_);
  WriteIniString(L"UPDATE", L"DatVer", L"版本 2.1", ini_);
  EXPECT_EQ(ReadIniString(L"LIST", L"纪念邮票", ini_), L"JNP");
  EXPECT_EQ(ReadIniString(L"UPDATE", L"DatVer", ini_), L"版本 2.1");
  // On disk the text is in the system code page.
  EXPECT_NE(test::ReadBytes(ini_).find(ToAnsi(L"[LIST]\r\n纪念邮票=JNP")), std::string::npos);
}

struct CutCase {
  const char* name;
  std::wstring value;
  std::wstring expected;
};

// Lets the test framework name a failing case by its name field instead of dumping the wide
// strings.
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class PProfileCutTest : public PProfileTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(PProfileCutTest, LongValuesComeBackCutTo254BytesOnACharacterBoundary) {
  WriteIniString(L"S", L"K", GetParam().value, ini_);
  EXPECT_EQ(ReadIniString(L"S", L"K", ini_), GetParam().expected);
}

// At two bytes per Chinese character, 127 fill 254 bytes exactly. After one leading a, the 127th
// would take bytes 254 and 255, so only 126 (253 bytes) come back. After ab, 126 fill 254 exactly.
INSTANTIATE_TEST_SUITE_P(
    Values, PProfileCutTest,
    ::testing::Values(
        CutCase{"Ascii254", std::wstring(254, L'v'), std::wstring(254, L'v')},
        CutCase{"Ascii300", std::wstring(300, L'v'), std::wstring(254, L'v')},
        CutCase{"Chinese254Bytes", Repeat(L"邮", 127), Repeat(L"邮", 127)},
        CutCase{"Chinese300Bytes", Repeat(L"邮", 150), Repeat(L"邮", 127)},
        CutCase{"MixedCutInsideACharacter", L"a" + Repeat(L"票", 150), L"a" + Repeat(L"票", 126)},
        CutCase{"MixedChinese254Bytes", L"ab" + Repeat(L"票", 126), L"ab" + Repeat(L"票", 126)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PProfileTest, SectionOfTwoLinesInFileOrder) {
  ASSERT_TRUE(WriteBytes(ini_, ToAnsi(L"[LIST]\r\nB=b\r\nA=甲\r\n[ITEM]\r\nX=1\r\n")));
  std::vector<std::wstring> keys, values;
  EXPECT_EQ(ReadIniSection(L"LIST", keys, values, ini_), 1);
  EXPECT_EQ(keys, (std::vector<std::wstring>{L"B", L"A"}));
  EXPECT_EQ(values, (std::vector<std::wstring>{L"b", L"甲"}));
}

TEST_F(PProfileTest, SectionLineWithEmptyValueGivesEmptyValue) {
  ASSERT_TRUE(WriteBytes(ini_, "[ITEM]\r\nA=\r\nB=1\r\n"));
  // The arrays start with sizes that match neither each other nor the section; both come back
  // holding exactly the section's two lines.
  std::vector<std::wstring> keys{L"old"}, values{L"old", L"older"};
  EXPECT_EQ(ReadIniSection(L"ITEM", keys, values, ini_), 1);
  EXPECT_EQ(keys, (std::vector<std::wstring>{L"A", L"B"}));
  EXPECT_EQ(values, (std::vector<std::wstring>{L"", L"1"}));
}

TEST_F(PProfileTest, EmptyOrMissingSectionReturnsMinusOneAndLeavesArrays) {
  ASSERT_TRUE(WriteBytes(ini_, "[EMPTY]\r\n[FULL]\r\nA=a\r\n"));
  const std::vector<std::wstring> before{L"k0", L"k1"};
  // An empty section, an absent section and an absent file all fail the same way.
  for (const auto& [section, file] : {std::pair{L"EMPTY", ini_}, std::pair{L"NONE", ini_},
                                      std::pair{L"FULL", folder_ / L"missing.dat"}}) {
    std::vector<std::wstring> keys = before, values = before;
    EXPECT_EQ(ReadIniSection(section, keys, values, file), -1) << section;
    EXPECT_EQ(keys, before);
    EXPECT_EQ(values, before);
  }
}

TEST_F(PProfileTest, SectionOfManyLinesIsReadWhole) {
  std::wstring text = L"[LIST]\r\n";
  for (int i = 0; i < 500; ++i) text += L"类型" + std::to_wstring(i) + L"=DB" + std::to_wstring(i) + L"\r\n";
  ASSERT_TRUE(WriteBytes(ini_, ToAnsi(text)));
  std::vector<std::wstring> keys, values;
  // 500 lines give 499, the highest index, so nothing in a long section is dropped.
  ASSERT_EQ(ReadIniSection(L"LIST", keys, values, ini_), 499);
  EXPECT_EQ(keys[499], L"类型499");
  EXPECT_EQ(values[0], L"DB0");
}

}  // namespace
}  // namespace albrix

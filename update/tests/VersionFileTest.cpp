// The server's version file as the updater reads it.
#include "VersionFile.h"

#include <gtest/gtest.h>

#include "AnsiText.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace albrix::test {
namespace {

class VersionFileTest : public ::testing::Test {
 protected:
  // The file as the server sends it: in the system's code page.
  VersionFile Write(const std::wstring& text) {
    // EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in functions
    // returning void, and this one returns the parsed file; a failed write is still reported.
    EXPECT_TRUE(WriteBytes(path_, ToAnsi(text)));
    // The VersionFile is built from the path only after the bytes are on disk, so it parses
    // exactly the code-page text written above.
    return VersionFile(path_);
  }
  // Declared before path_ on purpose: members are initialised in declaration order, and path_ is
  // built from temp_.
  TempFolder temp_;
  std::wstring path_ = temp_ / L"update.dat";
};

// A key is the whole left side of a line, prefix and blanks included. "12kB" is not all decimal
// digits, so its size is 0 by the same rule WholeNumber keeps. A section that is not in the file
// yields an empty list.
TEST_F(VersionFileTest, LinesComeInFileOrderWithTheirSizesAndNoNumberCountsAsNothing) {
  const VersionFile file = Write(
      L"[NEWVER]\r\nProVer=1.3\r\nDatVer=2.0\r\n[Pro1.2]\r\n说明 z.txt=120\r\nsetup.pak=1200\r\n"
      L"图片 a b.pak=12kB\r\n");
  EXPECT_EQ(file.NewestProgramVersion(), L"1.3");
  EXPECT_EQ(file.NewestDataVersion(), L"2.0");
  // The section is named as it appears inside the brackets; "Pro1.2" here matches "[Pro1.2]".
  const std::vector<OfferedFile> offered = file.Offered(L"Pro1.2");
  ASSERT_EQ(offered.size(), 3u);
  EXPECT_EQ(offered[0].key, L"说明 z.txt");
  EXPECT_EQ(offered[0].size, 120);
  EXPECT_EQ(offered[1].key, L"setup.pak");
  EXPECT_EQ(offered[1].size, 1200);
  EXPECT_EQ(offered[2].size, 0);
  EXPECT_TRUE(file.Offered(L"Pro1.1").empty());
}

// OBJECTPATH is looked up by file name; the value "$HOME" and a name with no line both give the
// empty folder.
TEST_F(VersionFileTest, TargetFolderIsTheObjectPathValueAndHomeOrNothingIsTheProgramFolder) {
  const VersionFile file = Write(L"[OBJECTPATH]\r\na.txt=data\r\nb.txt=$HOME\r\nc.txt=data\\maps\r\n");
  EXPECT_EQ(file.TargetFolder(L"a.txt"), L"data");
  EXPECT_EQ(file.TargetFolder(L"b.txt"), L"");
  EXPECT_EQ(file.TargetFolder(L"c.txt"), L"data\\maps");
  EXPECT_EQ(file.TargetFolder(L"missing.txt"), L"");
}

// One case for KeepsInside: a key as the server offers it and, when objectPath is not null, the
// OBJECTPATH folder for that key's file name.
struct KeepRow {
  const wchar_t* key;
  const wchar_t* objectPath;  // null: no entry
  bool inside;
};

class KeepsInsideTest : public VersionFileTest, public ::testing::WithParamInterface<KeepRow> {};

// The first key of the pair is always acceptable, so the expected result rests on the second key
// alone; a false result shows that one bad key fails the whole list.
TEST_P(KeepsInsideTest, OnlyPlainNamesWithFoldersInsideTheProgramFolderPass) {
  const KeepRow& row = GetParam();
  std::wstring text = L"[OBJECTPATH]\r\n";
  // The OBJECTPATH line is keyed by FileNameOfKey, so "说明 a.txt" gets the line "a.txt=...".
  if (row.objectPath) text += FileNameOfKey(row.key) + L"=" + row.objectPath + L"\r\n";
  const VersionFile file = Write(text);
  EXPECT_EQ(file.KeepsInside({L"好 fine.txt", row.key}), row.inside);
}

// Rejected: parent steps, drive, UNC and rooted folders, device names (even with an extension, as
// "prn.x", while "com10" passes), tabs, wildcard and angle characters, a "..." segment, a blank
// segment, a trailing dot, an empty name, and the journal, backup and stage names in any case.
// "a..b" has no blank, so the whole key is the name, and its dots are not a step. Lookalikes such
// as "backups.txt" and the folder "backup" pass.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeepsInsideTest,
    ::testing::Values(KeepRow{L"说明 a.txt", nullptr, true}, KeepRow{L"说明 a.txt", L"data", true},
                      KeepRow{L"说明 a.txt", L"$HOME", true}, KeepRow{L"说明 a.txt", L"data\\maps", true},
                      KeepRow{L"说明 a.txt", L"..\\x", false}, KeepRow{L"说明 a.txt", L"data\\..\\..", false},
                      KeepRow{L"说明 a.txt", L"C:\\Windows", false}, KeepRow{L"说明 a.txt", L"\\\\server\\share", false},
                      KeepRow{L"说明 a.txt", L"\\Windows", false}, KeepRow{L"说明 ..\\x", nullptr, false},
                      KeepRow{L"说明 ..", nullptr, false}, KeepRow{L"说明 data/x", nullptr, false},
                      KeepRow{L"说明 C:x", nullptr, false}, KeepRow{L"说明 ", nullptr, false},
                      KeepRow{L"a..b", nullptr, true}, KeepRow{L"说明 nul.txt", nullptr, false},
                      KeepRow{L"说明 COM9", nullptr, false}, KeepRow{L"说明 a.txt", L"data\\LPT1", false},
                      KeepRow{L"说明 a.txt", L"con", false}, KeepRow{L"说明 console.txt", L"prn.x\\a", false},
                      KeepRow{L"说明 console.txt", L"com10", true}, KeepRow{L"说明 a\tb.txt", nullptr, false},
                      KeepRow{L"说明 a.txt", L"Albrix.exe\tz", false}, KeepRow{L"说明 what?.txt", nullptr, false},
                      KeepRow{L"说明 a.txt", L"data\\<x>", false}, KeepRow{L"说明 a.txt", L"data\\...", false},
                      KeepRow{L"说明 a.txt", L"data\\ \\x", false}, KeepRow{L"说明 a.", nullptr, false},
                      KeepRow{L"日志 install.journal", nullptr, false}, KeepRow{L"备份 Backup", nullptr, false},
                      KeepRow{L"备份 backup2", nullptr, false}, KeepRow{L"暂存 STAGE", nullptr, false},
                      KeepRow{L"说明 backups.txt", nullptr, true}, KeepRow{L"说明 stage.pak", nullptr, true},
                      KeepRow{L"说明 a.txt", L"backup", true}));

// Blanks around the digits are allowed; a sign, a unit or a value beyond 2147483647 (the largest
// 32-bit int) gives 0, the same as an empty text.
TEST(WholeNumberTest, DecimalDigitsOnlyAnythingElseIsNought) {
  EXPECT_EQ(WholeNumber(L"10000"), 10000);
  EXPECT_EQ(WholeNumber(L" 42 "), 42);
  EXPECT_EQ(WholeNumber(L""), 0);
  EXPECT_EQ(WholeNumber(L"12kB"), 0);
  EXPECT_EQ(WholeNumber(L"-5"), 0);
  EXPECT_EQ(WholeNumber(L"99999999999"), 0);
  EXPECT_EQ(WholeNumber(L"2147483647"), 2147483647);
}

// The split is at the first blank only, so "图片 new pictures.pak" keeps the blank inside its file
// name.
TEST(FileNameOfKeyTest, ThePartAfterTheFirstBlankOrTheWholeKey) {
  EXPECT_EQ(FileNameOfKey(L"说明 readme.txt"), L"readme.txt");
  EXPECT_EQ(FileNameOfKey(L"setup.pak"), L"setup.pak");
  EXPECT_EQ(FileNameOfKey(L"图片 new pictures.pak"), L"new pictures.pak");
}

}  // namespace
}  // namespace albrix::test

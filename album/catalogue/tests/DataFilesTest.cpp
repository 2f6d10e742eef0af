// Restoring stored catalogue files: the block order, the tail, the temporary copies.
#include "DataFiles.h"

#include <gtest/gtest.h>

#include "DataError.h"
#include "Database.h"
#include "PackDataFile.h"
#include "PrivateTempFolder.h"
#include "SampleData.h"
#include "support/Files.h"

namespace albrix {
namespace {

class DataFilesTest : public ::testing::Test {
 protected:
  // Writes `stored` as a stored file, restores it and returns the restored bytes.
  std::string Restore(const std::string& stored) {
    const std::wstring path = temp_.Path() + L"stored.dat";
    EXPECT_TRUE(test::WriteBytes(path, stored));
    // UnpackDataFile returns the path of a new temporary copy; deleting it here means a test's ALX
    // count covers only the restores that test makes itself.
    const std::wstring restored = UnpackDataFile(path);
    std::string bytes = test::ReadBytes(restored);
    DeleteFileW(restored.c_str());
    return bytes;
  }

  // Gives the same bytes for the same length, and each byte depends on its position: i = 0 gives
  // 'a', and i = 26 gives 'a' + 0 + 1, which is 'b'.
  static std::string Counting(size_t length) {
    std::string bytes;
    for (size_t i = 0; i < length; ++i) bytes.push_back(static_cast<char>('a' + i % 26 + (i / 26) % 7));
    return bytes;
  }

  test::PrivateTempFolder temp_;
};

TEST_F(DataFilesTest, EightBytesComeBackReversed) { EXPECT_EQ(Restore("01234567"), "76543210"); }

TEST_F(DataFilesTest, TenBytesComeBackAsBlocksReversedThenTheTail) {
  // d = 2, c = 1: s9 s8 s7 s6 s5 s4 s3 s2, then the tail s0 s1.
  EXPECT_EQ(Restore("0123456789"), "9876543201");
}

TEST_F(DataFilesTest, AMultipleOfEightHasNoTail) {
  // Sixteen bytes form eight two-byte blocks; the block order is reversed but each block keeps its
  // own bytes in order, so HH comes first and aa comes last.
  EXPECT_EQ(Restore("aaBBccDDeeFFggHH"), "HHggFFeeDDccBBaa");
  EXPECT_EQ(Restore(std::string(24, 'x')).size(), 24u);
}

TEST_F(DataFilesTest, AFileShorterThanEightBytesComesBackUnchanged) {
  // Below eight bytes there are not eight blocks to reorder, so the bytes come back as stored; the
  // empty file is included.
  EXPECT_EQ(Restore(""), "");
  EXPECT_EQ(Restore("abcde"), "abcde");
  EXPECT_EQ(Restore("abcdefg"), "abcdefg");
}

TEST_F(DataFilesTest, RestoringThenStoringGivesTheStoredFileBack) {
  // The last length's blocks are larger than the copy buffer.
  for (size_t length : {8u, 9u, 15u, 16u, 17u, 23u, 100u, 4095u, 4096u, 70001u, 9000005u}) {
    const std::string stored = Counting(length);
    const std::string restored = Restore(stored);
    // For every length of eight or more, restoring must change the bytes, so an unchanged copy
    // cannot pass as a round trip; PackDataFile must then undo the change exactly.
    EXPECT_NE(restored, stored) << length;
    EXPECT_EQ(PackDataFile(restored), stored) << length;
  }
}

TEST_F(DataFilesTest, ARealCatalogueRoundTripsByteForByte) {
  const std::string stored = test::ReadBytes(GetDataPath() + L"JT.dat");
  ASSERT_GT(stored.size(), 100000u);
  const std::string restored = Restore(stored);
  // The restored catalogue must equal the database the sample build produced, start with the
  // SQLite file header, and pack back into the stored file.
  EXPECT_EQ(restored, test::ReadBytes(test::SampleBuildFile("JT.db")));
  EXPECT_EQ(restored.substr(0, 16), std::string("SQLite format 3\0", 16));
  EXPECT_EQ(PackDataFile(restored), stored);
}

TEST_F(DataFilesTest, EveryRestoreMakesANewAlxFileInTheTemporaryFolder) {
  const std::wstring stored = GetDataPath() + L"PT.dat";
  const std::wstring first = UnpackDataFile(stored);
  const std::wstring second = UnpackDataFile(stored);
  // Two restores of the same file give two distinct files, both in the private folder with the ALX
  // prefix; they are deleted at the end because no catalogue owns them.
  EXPECT_NE(first, second);
  for (const std::wstring& path : {first, second}) {
    EXPECT_EQ(path.rfind(temp_.Path() + L"ALX", 0), 0u) << path.c_str();
    EXPECT_TRUE(test::FileExists(path));
  }
  EXPECT_EQ(temp_.AlxFiles().size(), 2u);
  DeleteFileW(first.c_str());
  DeleteFileW(second.c_str());
}

TEST_F(DataFilesTest, AMissingStoredFileFailsAndLeavesNoTemporaryFile) {
  try {
    UnpackDataFile(GetDataPath() + L"WG.dat");
    FAIL() << "restored a missing file";
  } catch (const DataError& error) {
    EXPECT_NE(error.Description().find(L"WG.dat"), std::wstring::npos);
  }
  EXPECT_TRUE(temp_.AlxFiles().empty());
}

TEST_F(DataFilesTest, AFileLargerThanTheDataLayerOpensIsRefusedBeforeAnyCopy) {
  const std::wstring stored = temp_.Path() + L"huge.dat";
  // One length just past kLargestDatabase, and two more sixteen bytes below and sixteen bytes
  // above 2^32; sparse files keep these from filling the disk, and each must be refused with the
  // TooLarge description before any ALX file exists.
  for (long long length : {kLargestDatabase + 1, 0xFFFFFFF0LL, 0x100000010LL}) {
    ASSERT_TRUE(test::MakeSparseFile(stored, length)) << length;
    try {
      UnpackDataFile(stored);
      ADD_FAILURE() << "restored " << length << " bytes";
    } catch (const DataError& error) {
      EXPECT_EQ(error.Description(), DataError::TooLarge(stored).Description()) << length;
    }
    EXPECT_TRUE(temp_.AlxFiles().empty()) << length;
  }
  DeleteFileW(stored.c_str());
}

TEST_F(DataFilesTest, TheFoldersEndInOneBackslash) {
  const std::wstring app = GetAppPath();
  ASSERT_GE(app.size(), 3u);
  // The application folder ends in exactly one backslash and holds the test executable; the data
  // folder is its data subfolder, and GetTempDir follows the TMP and TEMP values the private
  // folder set.
  EXPECT_EQ(app.back(), L'\\');
  EXPECT_NE(app[app.size() - 2], L'\\');
  EXPECT_TRUE(test::FileExists(app + L"catalogue_tests.exe"));
  EXPECT_EQ(GetDataPath(), app + L"data\\");
  EXPECT_EQ(GetTempDir(), temp_.Path());
}

TEST_F(DataFilesTest, GetTempFileCreatesAnEmptyFileOrGivesNothing) {
  const std::wstring path = GetTempFile(temp_.Path(), L"ALX");
  EXPECT_TRUE(test::FileExists(path));
  EXPECT_EQ(test::ReadBytes(path), "");
  // A folder that does not exist gives an empty path rather than a throw.
  EXPECT_EQ(GetTempFile(temp_.Path() + L"no such folder\\", L"ALX"), L"");
}

}  // namespace
}  // namespace albrix

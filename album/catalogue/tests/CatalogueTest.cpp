// Opening and closing a catalogue: the temporary copy lives exactly while it is open, and
// a file that does not open leaves nothing behind.
#include "Catalogue.h"

#include <gtest/gtest.h>

#include "DataError.h"
#include "DataFiles.h"
#include "PrivateTempFolder.h"
#include "support/Files.h"

namespace albrix {
namespace {

// The list query every test opens with; Records()->Source() is compared against it, so the text
// passed to Open must match it character for character.
const wchar_t kListQuery[] = L"Select id,序号,名称,发行时间,发行数量 from list Order By id";

class CatalogueTest : public ::testing::Test {
 protected:
  // Stores `bytes` as a catalogue file in the private folder and returns its path.
  std::wstring StoredFile(const std::string& bytes) {
    // Every call reuses this one name, so a later call in the same test overwrites the earlier
    // file; the damaged-file test looks for this name in the error description.
    const std::wstring path = temp_.Path() + L"damaged.dat";
    EXPECT_TRUE(test::WriteBytes(path, bytes));
    return path;
  }

  // Opens `stored` and expects a DataError with a description; returns it.
  std::wstring OpenFails(Catalogue& catalogue, const std::wstring& stored, const std::wstring& sql = kListQuery) {
    // If Open throws a DataError, its description is returned; if Open returns normally, control
    // falls through to the failure below and the result is empty.
    try {
      catalogue.Open(stored, sql);
    } catch (const DataError& error) {
      EXPECT_FALSE(error.Description().empty());
      return error.Description();
    }
    ADD_FAILURE() << "opened";
    return L"";
  }

  test::PrivateTempFolder temp_;
};

TEST_F(CatalogueTest, TheCopyExistsExactlyWhileTheCatalogueIsOpen) {
  Catalogue catalogue;
  catalogue.Open(GetDataPath() + L"JT.dat", kListQuery);
  const std::wstring copy = catalogue.TempPath();
  // rfind at position 0 matches only at the start, so the copy must lie directly in the private
  // folder with a name that begins with ALX.
  EXPECT_EQ(copy.rfind(temp_.Path() + L"ALX", 0), 0u);
  EXPECT_TRUE(test::FileExists(copy));
  ASSERT_TRUE(catalogue.Records());
  EXPECT_EQ(catalogue.Records()->RecordCount(), 150);
  EXPECT_EQ(catalogue.Records()->Source(), kListQuery);

  catalogue.CloseCatalogue();
  EXPECT_FALSE(test::FileExists(copy));
  EXPECT_FALSE(catalogue.Records());
  EXPECT_EQ(catalogue.ActiveConnection(), nullptr);
  // TempPath still gives the last copy's path after closing, even though that file is gone.
  EXPECT_EQ(catalogue.TempPath(), copy);
  catalogue.CloseCatalogue();  // again: nothing to do, nothing reported
  EXPECT_TRUE(temp_.AlxFiles().empty());
}

TEST_F(CatalogueTest, ChangingTheTypeRemovesTheCopyOfTheTypeBefore) {
  Catalogue catalogue;
  catalogue.Open(GetDataPath() + L"JT.dat", kListQuery);
  const std::wstring first = catalogue.TempPath();
  // Opening a second file on an open catalogue must delete the first copy, so afterwards exactly
  // one ALX file remains.
  catalogue.Open(GetDataPath() + L"BN.dat", kListQuery);
  EXPECT_FALSE(test::FileExists(first));
  EXPECT_TRUE(test::FileExists(catalogue.TempPath()));
  EXPECT_EQ(catalogue.Records()->RecordCount(), 100);
  EXPECT_EQ(temp_.AlxFiles().size(), 1u);
}

TEST_F(CatalogueTest, DestroyingTheCatalogueRemovesTheCopy) {
  std::wstring copy;
  {
    Catalogue catalogue;
    catalogue.Open(GetDataPath() + L"PT.dat", kListQuery);
    copy = catalogue.TempPath();
  }
  // Leaving the block destroys the catalogue, and destruction must delete the copy just as
  // CloseCatalogue does.
  EXPECT_FALSE(test::FileExists(copy));
}

TEST_F(CatalogueTest, TheOpenCopyIsKeptFromEveryOtherOpener) {
  Catalogue catalogue;
  catalogue.Open(GetDataPath() + L"PT.dat", kListQuery);
  Connection second;
  // A second connection to the copy must fail, and so must a plain read that shares both reading
  // and writing, so the catalogue holds the copy without sharing it.
  EXPECT_THROW(second.Open(kConnectionString + catalogue.TempPath(), L"", L""), DataError);
  HANDLE reader = CreateFileW(catalogue.TempPath().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(reader, INVALID_HANDLE_VALUE);
  if (reader != INVALID_HANDLE_VALUE) CloseHandle(reader);
}

TEST_F(CatalogueTest, ADamagedFileFailsWithADescriptionAndLeavesNoCopy) {
  std::string garbage(64 * 1024, '\0');
  // A 64 KiB buffer filled by a fixed formula, so every run gets the same bytes.
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>(i * 7919 % 251);
  // Each input must fail, including an empty file, a short text and the first 100 bytes of the
  // buffer; the size is printed so a leftover-file failure shows which case it came from.
  for (const std::string& bytes : {garbage, std::string(), std::string("ALBRIX"), garbage.substr(0, 100)}) {
    Catalogue catalogue;
    const std::wstring description = OpenFails(catalogue, StoredFile(bytes));
    EXPECT_NE(description.find(L"damaged.dat"), std::wstring::npos);
    EXPECT_FALSE(catalogue.Records());
    EXPECT_EQ(catalogue.ActiveConnection(), nullptr);
    EXPECT_TRUE(temp_.AlxFiles().empty()) << bytes.size();
  }
}

TEST_F(CatalogueTest, ACutCatalogueFailsAndLeavesNoCopy) {
  const std::string whole = test::ReadBytes(GetDataPath() + L"JT.dat");
  Catalogue catalogue;
  // A third of a real catalogue must also fail, and it must leave no ALX file.
  OpenFails(catalogue, StoredFile(whole.substr(0, whole.size() / 3)));
  EXPECT_TRUE(temp_.AlxFiles().empty());
}

TEST_F(CatalogueTest, AFirstQueryThatFailsLeavesNothingOpen) {
  Catalogue catalogue;
  catalogue.Open(GetDataPath() + L"JT.dat", kListQuery);
  // The query names a table that does not exist, so opening BN.dat fails while JT.dat is open;
  // afterwards the catalogue holds neither file's records nor any copy.
  const std::wstring description =
      OpenFails(catalogue, GetDataPath() + L"BN.dat", L"Select id,序号,名称 from nothing Order By id");
  EXPECT_NE(description.find(L"nothing"), std::wstring::npos);
  EXPECT_FALSE(catalogue.Records());
  EXPECT_TRUE(temp_.AlxFiles().empty());
}

TEST_F(CatalogueTest, AGridsReferenceOutlivesTheCatalogueButReadsNothing) {
  RecordsetPtr grid;
  {
    Catalogue catalogue;
    catalogue.Open(GetDataPath() + L"PT.dat", kListQuery);
    grid = catalogue.Records();
    // There are two owners here, the catalogue and the grid.
    EXPECT_EQ(grid.use_count(), 2);
  }
  // After the catalogue is destroyed, the grid is the only owner, but the record set it holds is
  // closed, so reading from it throws.
  EXPECT_EQ(grid.use_count(), 1);
  EXPECT_THROW(grid->RecordCount(), DataError);
  EXPECT_THROW(grid->Eof(), DataError);
}

}  // namespace
}  // namespace albrix

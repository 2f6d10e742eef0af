// The sample program folder the build makes, read as the catalogue window reads it.
#include <gtest/gtest.h>

#include "DataFiles.h"
#include "PProfile.h"
#include "support/Files.h"

namespace albrix {
namespace {

// In Type.dat, the LIST section pairs each type's display name with the base name of its item
// table. The ITEM values come back as stored text ("True", "False", "0") and are not read as
// flags.
TEST(SampleFolderTest, TypeDatListsTheTypesWithTheirItemTables) {
  const std::wstring typeDat = GetDataPath() + L"Type.dat";
  std::vector<std::wstring> names, bases;
  ASSERT_EQ(ReadIniSection(L"LIST", names, bases, typeDat), 3);
  EXPECT_EQ(names, (std::vector<std::wstring>{L"纪特邮票", L"编年邮票", L"普通邮票", L"文革邮票"}));
  EXPECT_EQ(bases, (std::vector<std::wstring>{L"JT", L"BN", L"PT", L"WG"}));
  EXPECT_EQ(ReadIniString(L"LIST", L"纪特邮票", typeDat), L"JT");
  EXPECT_EQ(ReadIniString(L"ITEM", L"JT", typeDat), L"True");
  EXPECT_EQ(ReadIniString(L"ITEM", L"BN", typeDat), L"False");
  EXPECT_EQ(ReadIniString(L"ITEM", L"PT", typeDat), L"0");
}

// JT, BN and PT have their .dat files beside the program, while WG, though listed in Type.dat, has
// none. info.dat is expected there as well.
TEST(SampleFolderTest, EveryTypeButOneHasItsStoredFile) {
  for (const wchar_t* base : {L"JT", L"BN", L"PT"}) {
    EXPECT_TRUE(test::FileExists(GetDataPath() + base + L".dat")) << base;
  }
  EXPECT_FALSE(test::FileExists(GetDataPath() + L"WG.dat"));
  EXPECT_TRUE(test::FileExists(GetDataPath() + L"info.dat"));
}

}  // namespace
}  // namespace albrix

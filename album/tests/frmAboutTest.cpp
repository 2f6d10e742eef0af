// The About box, loaded in a program that carries the album's resources and version block.
#include <gtest/gtest.h>
#include <ole2.h>

#include "AlbrixVersion.h"
#include "Label.h"
#include "PProfile.h"
#include "frmAbout.h"
#include "support/TempFolder.h"

namespace albrix::test {
namespace {

// Each test gets a fresh TempFolder. info.dat inside it is written by the test itself, or, in the
// last test, not written at all.
class frmAboutTest : public ::testing::Test {
 protected:
  void SetUp() override { OleInitialize(nullptr); }
  void TearDown() override { OleUninitialize(); }
  std::wstring Caption(frmAbout& about, const wchar_t* name, int index) {
    return about.Get<Label>(name, index).Caption();
  }
  TempFolder folder_;
};

// The revision that the application version line must end with.
const std::wstring kRevision = std::to_wstring(ALBRIX_VERSION_REVISION);

TEST_F(frmAboutTest, ShowsTheVersionsAndTheInstalledDataVersion) {
  // The data version comes from DatVer in the UPDATE section of the file given to the box.
  WriteIniString(L"UPDATE", L"DatVer", L"2.3.4", folder_ / L"info.dat");
  frmAbout about(folder_ / L"info.dat");
  about.Load();
  EXPECT_EQ(Caption(about, L"labMainVer", 0), L"1.0");
  EXPECT_EQ(Caption(about, L"labMainVer", 1), L"1.0");
  EXPECT_EQ(Caption(about, L"labCaption", 0), L"应用程序版本: 1.0." + kRevision);
  // The data line is its design text with the DatVer value appended.
  EXPECT_EQ(Caption(about, L"labCaption", 1), L"数据库版本:   2.3.4");
  EXPECT_EQ(Caption(about, L"labCaption", 2), L"版权所有 (C) 2026 Albrix");
}

// The file exists but has no UPDATE section, so the data line ends with the design text's spaces.
TEST_F(frmAboutTest, WithoutAnUpdateSectionTheDataLineKeepsItsDesignText) {
  WriteIniString(L"PROGRAME", L"ExeName", L"Albrix", folder_ / L"info.dat");
  frmAbout about(folder_ / L"info.dat");
  about.Load();
  EXPECT_EQ(Caption(about, L"labCaption", 1), L"数据库版本:   ");
}

// Reads the label through the window text, as another program would see it, not through Caption.
TEST_F(frmAboutTest, TheLabelsShowTheirTextAsWindowText) {
  frmAbout about(folder_ / L"info.dat");
  about.Load();
  char text[128] = {};
  GetWindowTextA(about.Get<Label>(L"labMainVer", 0).Window(), text, sizeof text);
  EXPECT_STREQ(text, "1.0");
}

}  // namespace
}  // namespace albrix::test

// Start-up of the real program in a temporary program folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "AlbrixProcess.h"
#include "AlbrixVersion.h"
#include "AnsiText.h"
#include "support/Files.h"

namespace albrix::test {
namespace {

// The window handle comes from the profile, and its owner must be this run's process. ExeName is
// read from the same PROGRAME section. Close must answer 0 and leave the window destroyed.
TEST(AlbrixStart, RecordsItsWindowAndNameAndEndsOnWmClose) {
  AlbrixProcess albrix;
  ASSERT_TRUE(albrix.Start());
  HWND window = albrix.WaitForRecordedWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(IsWindow(window));
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  EXPECT_EQ(owner, albrix.Id());
  EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(window) != FALSE; }));
  EXPECT_EQ(ReadIniString(L"PROGRAME", L"ExeName", albrix.Profile()), L"Albrix");
  EXPECT_EQ(albrix.Close(), 0);
  EXPECT_FALSE(IsWindow(window));
}

// The folder the build assembles for users runs as it is: its main window shows and the
// catalogue's files are there.
TEST(AlbrixStart, RunsFromACopyOfTheAssembledProgramFolder) {
  // Copies the whole assembled folder, data files included, rather than just the program and its
  // control libraries.
  AlbrixProcess albrix(ProgramFolder() + L"..\\dist\\Albrix\\");
  ASSERT_TRUE(FileExists(albrix.Folder() / L"data\\Type.dat"));
  ASSERT_TRUE(albrix.Start());
  HWND window = albrix.WaitForRecordedWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(window) != FALSE; }));
  EXPECT_EQ(albrix.Close(), 0);
}

// The handle recorded is the window of the program that runs now, at every start.
TEST(AlbrixStart, EveryStartRecordsTheNewWindow) {
  AlbrixProcess albrix;
  for (int start = 0; start < 2; ++start) {
    // A stale handle of 1 is written before each start. The wait passes only when the program has
    // overwritten it, so both runs on the same profile must record afresh.
    WriteIniString(L"PROGRAME", L"hWnd", L"1", albrix.Profile());
    ASSERT_TRUE(albrix.Start());
    HWND window = nullptr;
    ASSERT_TRUE(WaitFor([&] {
      window = albrix.RecordedWindow();
      return window && window != reinterpret_cast<HWND>(1);
    }));
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    EXPECT_EQ(owner, albrix.Id());
    EXPECT_EQ(albrix.Close(), 0);
  }
}

TEST(AlbrixStart, WaitingUpdaterReplacesUpdateExeAtEveryStart) {
  AlbrixProcess albrix;
  CreateDirectoryW((albrix.Folder() / L"update").c_str(), nullptr);
  ASSERT_TRUE(WriteBytes(albrix.Folder() / L"update\\update.ex_", "new updater"));
  ASSERT_TRUE(WriteBytes(albrix.Folder() / L"update.exe", "old updater"));
  for (int start = 0; start < 2; ++start) {
    ASSERT_TRUE(albrix.Start());
    ASSERT_NE(albrix.WaitForRecordedWindow(), nullptr);
    EXPECT_EQ(ReadBytes(albrix.Folder() / L"update.exe"), "new updater");
    EXPECT_TRUE(FileExists(albrix.Folder() / L"update\\update.ex_"));
    EXPECT_EQ(albrix.Close(), 0);
    ASSERT_TRUE(WriteBytes(albrix.Folder() / L"update.exe", "old updater"));
    DeleteFileW(albrix.Profile().c_str());
  }
}

TEST(AlbrixStart, WithoutWaitingUpdaterUpdateExeStays) {
  AlbrixProcess albrix;
  ASSERT_TRUE(WriteBytes(albrix.Folder() / L"update.exe", "old updater"));
  ASSERT_TRUE(albrix.Start());
  ASSERT_NE(albrix.WaitForRecordedWindow(), nullptr);
  EXPECT_EQ(ReadBytes(albrix.Folder() / L"update.exe"), "old updater");
  EXPECT_EQ(albrix.Close(), 0);
}

TEST(AlbrixStart, LockedUpdateExeDoesNotStopStartUpAndIsReplacedNextTime) {
  AlbrixProcess albrix;
  CreateDirectoryW((albrix.Folder() / L"update").c_str(), nullptr);
  ASSERT_TRUE(WriteBytes(albrix.Folder() / L"update\\update.ex_", "new updater"));
  ASSERT_TRUE(WriteBytes(albrix.Folder() / L"update.exe", "old updater"));
  {
    // Share mode 0 keeps update.exe open exclusively while the program starts. The start must
    // still record its window, and the file keeps its old bytes. The lock ends with this block,
    // and the next start must then replace the file.
    Handle lock(CreateFileW((albrix.Folder() / L"update.exe").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(lock);
    ASSERT_TRUE(albrix.Start());
    HWND window = albrix.WaitForRecordedWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(albrix.Close(), 0);
  }
  EXPECT_EQ(ReadBytes(albrix.Folder() / L"update.exe"), "old updater");
  DeleteFileW(albrix.Profile().c_str());
  ASSERT_TRUE(albrix.Start());
  ASSERT_NE(albrix.WaitForRecordedWindow(), nullptr);
  EXPECT_EQ(ReadBytes(albrix.Folder() / L"update.exe"), "new updater");
  EXPECT_EQ(albrix.Close(), 0);
}

// The rightmost button of the title buttons' frame at the top right of the main window.
BOOL CALLBACK RightmostGrandchild(HWND window, LPARAM lp) {
  // Accepts only grandchildren of the main window: the parent must exist, must not be main itself,
  // and must be a direct child of main. Of those, it keeps the one whose screen left edge is
  // greatest; on a tie the earlier one stays.
  auto* found = reinterpret_cast<std::pair<HWND, HWND>*>(lp);  // main window, best so far
  HWND parent = GetParent(window);
  if (!parent || parent == found->first || GetParent(parent) != found->first) return TRUE;
  RECT r, best;
  GetWindowRect(window, &r);
  if (!found->second || (GetWindowRect(found->second, &best) && r.left > best.left)) found->second = window;
  return TRUE;
}

// Every AlbrixLabel descendant adds its ANSI text, converted, in enumeration order.
BOOL CALLBACK CollectLabelText(HWND window, LPARAM lp) {
  wchar_t name[32] = {};
  GetClassNameW(window, name, 32);
  if (wcscmp(name, L"AlbrixLabel") == 0) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    reinterpret_cast<std::vector<std::wstring>*>(lp)->push_back(FromAnsi(text));
  }
  return TRUE;
}

// Presses the About button and answers the About box once it shows (it has loaded then).
HWND OpenAboutBox(AlbrixProcess& albrix) {
  HWND main = albrix.WaitForRecordedWindow();
  std::pair<HWND, HWND> search{main, nullptr};
  EnumChildWindows(main, RightmostGrandchild, reinterpret_cast<LPARAM>(&search));
  // Null when no grandchild exists or when the box does not show within WaitFor's limit.
  if (!search.second) return nullptr;
  PostMessageW(search.second, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  PostMessageW(search.second, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  HWND about = nullptr;
  WaitFor([&] {
    about = albrix.FindWindowOfClass(L"AlbrixForm", L"关于 Albrix");
    return about && IsWindowVisible(about);
  });
  return about;
}

// Reads every label, then closes the box and waits for it to go before answering. Answers an empty
// list when the box never showed.
std::vector<std::wstring> AboutBoxTexts(AlbrixProcess& albrix) {
  HWND about = OpenAboutBox(albrix);
  if (!about) return {};
  std::vector<std::wstring> texts;
  EnumChildWindows(about, CollectLabelText, reinterpret_cast<LPARAM>(&texts));
  PostMessageW(about, WM_CLOSE, 0, 0);
  WaitFor([&] { return !IsWindow(about); });
  return texts;
}

::testing::AssertionResult Has(const std::vector<std::wstring>& texts, const std::wstring& text) {
  // On failure, lists every text in brackets, such as "not among [1.0][...]".
  if (std::find(texts.begin(), texts.end(), text) != texts.end()) return ::testing::AssertionSuccess();
  std::string shown;
  for (const std::wstring& t : texts) shown += "[" + ToAnsi(t) + "]";
  return ::testing::AssertionFailure() << "not among " << shown;
}

TEST(AlbrixAbout, TheAboutButtonShowsTheVersionsAndTheInstalledDataVersion) {
  AlbrixProcess albrix;
  // Written into the profile before the start, so the About box reads it at load.
  WriteIniString(L"UPDATE", L"DatVer", L"3.1", albrix.Profile());
  ASSERT_TRUE(albrix.Start());
  std::vector<std::wstring> texts = AboutBoxTexts(albrix);
  ASSERT_FALSE(texts.empty());
  EXPECT_TRUE(Has(texts, L"1.0"));
  EXPECT_TRUE(Has(texts, L"应用程序版本: 1.0." + std::to_wstring(ALBRIX_VERSION_REVISION)));
  EXPECT_TRUE(Has(texts, L"数据库版本:   3.1"));
  EXPECT_EQ(albrix.Close(), 0);
}

TEST(AlbrixAbout, WithoutADataVersionTheDataLineShowsOnlyItsText) {
  AlbrixProcess albrix;
  ASSERT_TRUE(albrix.Start());
  std::vector<std::wstring> texts = AboutBoxTexts(albrix);
  ASSERT_FALSE(texts.empty());
  // With no DatVer, the line keeps its trailing spaces and has nothing after them.
  EXPECT_TRUE(Has(texts, L"数据库版本:   "));
  EXPECT_EQ(albrix.Close(), 0);
}

// The updater closes the album with WM_CLOSE whatever window the user has open.
TEST(AlbrixAbout, WmCloseToTheMainWindowEndsTheProgramWhileTheAboutBoxIsOpen) {
  AlbrixProcess albrix;
  ASSERT_TRUE(albrix.Start());
  HWND about = OpenAboutBox(albrix);
  ASSERT_NE(about, nullptr);
  // RecordedWindow is read directly here; the program is known to be running, so the handle is
  // this run's.
  EXPECT_FALSE(IsWindowEnabled(albrix.RecordedWindow()));  // the About box is modal
  EXPECT_EQ(albrix.Close(), 0);
  EXPECT_FALSE(IsWindow(about));
}

}  // namespace
}  // namespace albrix::test

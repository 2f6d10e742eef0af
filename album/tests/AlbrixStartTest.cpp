// Start-up of the real program in a temporary program folder.
#include <gtest/gtest.h>

#include "AlbrixProcess.h"
#include "support/Files.h"

namespace albrix::test {
namespace {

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

TEST(AlbrixStart, EveryStartRecordsTheNewWindow) {
  AlbrixProcess albrix;
  WriteIniString(L"PROGRAME", L"hWnd", L"1", albrix.Profile());
  ASSERT_TRUE(albrix.Start());
  HWND first = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    first = albrix.RecordedWindow();
    return first && first != reinterpret_cast<HWND>(1);
  }));
  ASSERT_TRUE(IsWindow(first));
  EXPECT_EQ(albrix.Close(), 0);
  ASSERT_TRUE(albrix.Start());
  ASSERT_TRUE(WaitFor([&] { return albrix.RecordedWindow() && albrix.RecordedWindow() != first; }));
  EXPECT_TRUE(IsWindow(albrix.RecordedWindow()));
  EXPECT_EQ(albrix.Close(), 0);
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

}  // namespace
}  // namespace albrix::test

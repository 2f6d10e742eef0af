// Start-up of the real program in a temporary program folder.
#include <gtest/gtest.h>

#include "AlbrixProcess.h"
#include "AnsiText.h"
#include "support/Files.h"

namespace albrix::test {
namespace {

const wchar_t kScreenWarning[] =
    L"本程序运行时要求屏幕分辨率最小为800*600，最佳分辨率为1024*768或以上，否则会影响浏览效果！";

std::wstring DialogText(HWND dialog) {
  char text[512] = {};
  GetDlgItemTextA(dialog, 0xFFFF, text, sizeof text);  // the message box's static text
  return FromAnsi(text);
}

std::wstring WindowTitle(HWND window) {
  char text[256] = {};
  GetWindowTextA(window, text, sizeof text);
  return FromAnsi(text);
}

// A desktop of the given size for the program to start on.
std::wstring DesktopOfSize(const wchar_t* size) {
  std::wstring name = std::wstring(L"albrix-") + size;
  HKEY key;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\Explorer\\Desktops", 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                      &key, nullptr) == ERROR_SUCCESS) {
    RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(size), (wcslen(size) + 1) * sizeof(wchar_t));
    RegCloseKey(key);
  }
  return name;
}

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
  ASSERT_TRUE(WaitFor([&] { return (first = albrix.RecordedWindow()) != reinterpret_cast<HWND>(1); }));
  ASSERT_TRUE(IsWindow(first));
  EXPECT_EQ(albrix.Close(), 0);
  ASSERT_TRUE(albrix.Start());
  ASSERT_TRUE(WaitFor([&] { return albrix.RecordedWindow() != first; }));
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

// The warning is modal and comes before the window is recorded: at 1024 x 768 the window is
// recorded with no message box in between.
TEST(AlbrixStart, NoScreenWarningAt1024x768) {
  AlbrixProcess albrix;
  ASSERT_TRUE(albrix.Start(DesktopOfSize(L"1024x768")));
  ASSERT_NE(albrix.WaitForRecordedWindow(), nullptr);
  EXPECT_EQ(albrix.FindWindowOfClass(L"#32770"), nullptr);
  EXPECT_EQ(albrix.Close(), 0);
}

TEST(AlbrixStart, ScreenWarningAt800x600ComesFirstAndStartUpGoesOn) {
  AlbrixProcess albrix;
  ASSERT_TRUE(albrix.Start(DesktopOfSize(L"800x600")));
  HWND box = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (box = albrix.FindWindowOfClass(L"#32770")) != nullptr; }));
  EXPECT_EQ(DialogText(box), kScreenWarning);
  EXPECT_EQ(WindowTitle(box), L"Albrix 1.0");
  EXPECT_EQ(albrix.RecordedWindow(), nullptr);
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  HWND window = albrix.WaitForRecordedWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(IsWindow(window));
  EXPECT_EQ(albrix.Close(), 0);
}

}  // namespace
}  // namespace albrix::test

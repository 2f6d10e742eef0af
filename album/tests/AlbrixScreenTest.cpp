// The screen check at start-up: the program runs on a desktop of a chosen size. Changing
// the desktop size affects every program of the Wine session, so these run alone.
#include <gtest/gtest.h>

#include <cstdio>

#include "AlbrixProcess.h"
#include "AnsiText.h"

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

// Opening a desktop of another size changes the screen size the whole Wine session sees,
// and it stays so. Each test puts it back to the size of the default desktop at its end by
// opening a desktop of that size, so the tests after these see the screen they expect.
class AlbrixScreen : public ::testing::Test {
 protected:
  void TearDown() override {
    wchar_t size[32] = L"1024x768";
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\Explorer\\Desktops", 0, KEY_QUERY_VALUE, &key) ==
        ERROR_SUCCESS) {
      DWORD bytes = sizeof size - sizeof(wchar_t);
      RegQueryValueExW(key, L"Default", nullptr, nullptr, reinterpret_cast<BYTE*>(size), &bytes);
      RegCloseKey(key);
    }
    int width = 0, height = 0;
    ASSERT_EQ(swscanf(size, L"%dx%d", &width, &height), 2);
    std::wstring desktop = DesktopOfSize(size);
    std::wstring line = L"\"" + ProgramFolder() + L"keepalive.exe\" --ready";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.lpDesktop = desktop.data();
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info));
    Handle process(info.hProcess), thread(info.hThread);
    ASSERT_EQ(WaitForSingleObject(process.get(), 20000), WAIT_OBJECT_0);
    EXPECT_TRUE(WaitFor([&] { return GetSystemMetrics(SM_CXSCREEN) == width && GetSystemMetrics(SM_CYSCREEN) == height; }));
  }
};

// The warning is modal and comes before the window is recorded: at 1024 x 768 the window is
// recorded with no message box in between.
TEST_F(AlbrixScreen, NoScreenWarningAt1024x768) {
  AlbrixProcess albrix;
  std::wstring desktop = DesktopOfSize(L"1024x768");
  ASSERT_TRUE(albrix.Start(desktop));
  ASSERT_NE(albrix.WaitForRecordedWindow(), nullptr);
  EXPECT_EQ(albrix.FindWindowOfClass(L"#32770"), nullptr);
  EXPECT_EQ(albrix.Close(), 0);
}

TEST_F(AlbrixScreen, ScreenWarningAt800x600ComesFirstAndStartUpGoesOn) {
  AlbrixProcess albrix;
  std::wstring desktop = DesktopOfSize(L"800x600");
  ASSERT_TRUE(albrix.Start(desktop));
  HWND box = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (box = albrix.FindWindowOfClass(L"#32770")) && !DialogText(box).empty(); }));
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

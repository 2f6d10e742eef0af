// The main window of the real program: its buttons and its layout.
#include <gtest/gtest.h>

#include "AlbrixProcess.h"
// after windows.h
#include <tlhelp32.h>

#include "support/Files.h"

namespace albrix::test {
namespace {

// Carried through EnumChildWindows' LPARAM into MatchChild; `found` stays null until a window
// matches.
struct ChildSearch {
  HWND parent;
  const wchar_t* className;
  SIZE size;
  HWND found;
};

// EnumChildWindows visits every descendant, so the parent check keeps only direct children of
// `parent`. The class and the client size (right and bottom of the client rect) must both match
// exactly. Returning FALSE stops at the first match. Class names are read into 64 characters, so a
// longer name is cut short and never matches.
BOOL CALLBACK MatchChild(HWND window, LPARAM lp) {
  auto* search = reinterpret_cast<ChildSearch*>(lp);
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  RECT r;
  GetClientRect(window, &r);
  if (GetParent(window) == search->parent && wcscmp(name, search->className) == 0 && r.right == search->size.cx &&
      r.bottom == search->size.cy) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

// A direct child of `parent` of the class and client size given.
HWND ChildOf(HWND parent, const wchar_t* className, SIZE size) {
  ChildSearch search{parent, className, size, nullptr};
  EnumChildWindows(parent, MatchChild, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Where a window sits in its parent's client area.
POINT PlaceOf(HWND window) {
  // Turns the window's screen top left into its parent's client coordinates. For example, a window
  // at screen (110, 54) whose parent's client area starts at (100, 50) gives (10, 4).
  RECT r;
  GetWindowRect(window, &r);
  POINT p{r.left, r.top};
  ScreenToClient(GetParent(window), &p);
  return p;
}

class AlbrixMainWindowTest : public ::testing::Test {
 protected:
  // Each test starts with the program running, its recorded main window visible, and the 760 x 520
  // background picture found. A failed ASSERT here skips the test body.
  void SetUp() override {
    ASSERT_TRUE(albrix.Start());
    main = albrix.WaitForRecordedWindow();
    ASSERT_TRUE(WaitFor([&] { return main && IsWindowVisible(main); }));
    back = ChildOf(main, L"AlbrixPictureBox", {760, 520});
    ASSERT_NE(back, nullptr);
  }
  // Presses the main button at this place of the background picture.
  void PressMainButton(POINT place) {
    // ChildWindowFromPoint answers the parent itself when no child covers the point, so the assert
    // checks that a button is really there. The click is only posted, so callers must wait for its
    // effect.
    HWND button = ChildWindowFromPoint(back, place);
    ASSERT_NE(button, back);
    PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  }

  AlbrixProcess albrix;
  HWND main = nullptr;
  HWND back = nullptr;
};

// Places on the background picture's client area.
constexpr POINT kExitButton{560, 330};
constexpr POINT kUpdateButton{560, 262};

TEST_F(AlbrixMainWindowTest, TheExitButtonEndsTheProgram) {
  PressMainButton(kExitButton);
  ASSERT_EQ(WaitForSingleObject(albrix.Process(), 20000), WAIT_OBJECT_0);
  // Starts at 1 so that a failed GetExitCodeProcess cannot pass as a clean exit.
  DWORD code = 1;
  GetExitCodeProcess(albrix.Process(), &code);
  EXPECT_EQ(code, 0u);
  EXPECT_FALSE(IsWindow(main));
}

// The process started from the given program file, or 0.
DWORD ProcessOfFile(const std::wstring& path) {
  // Walks every process, keeps only those named update.exe, then compares the first module's full
  // path (the program file) case-insensitively with `path`. An update.exe started from another
  // folder does not count. Answers 0 when nothing matches.
  Handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL ok = Process32FirstW(snapshot.get(), &entry); ok; ok = Process32NextW(snapshot.get(), &entry)) {
    if (_wcsicmp(entry.szExeFile, L"update.exe") != 0) continue;
    Handle modules(CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, entry.th32ProcessID));
    MODULEENTRY32W module{};
    module.dwSize = sizeof module;
    if (Module32FirstW(modules.get(), &module) && _wcsicmp(module.szExePath, path.c_str()) == 0)
      return entry.th32ProcessID;
  }
  return 0;
}

TEST_F(AlbrixMainWindowTest, TheUpdateButtonMinimisesTheWindowAndStartsTheUpdater) {
  std::wstring updater = albrix.Folder() / L"update.exe";
  // Any runnable program under the updater's name will do; keepalive.exe gives the button
  // something to start.
  ASSERT_TRUE(CopyFileW((ProgramFolder() + L"keepalive.exe").c_str(), updater.c_str(), FALSE));
  PressMainButton(kUpdateButton);
  DWORD started = 0;
  EXPECT_TRUE(WaitFor([&] { return (started = ProcessOfFile(updater)) != 0; }));
  EXPECT_TRUE(WaitFor([&] { return IsIconic(main) != FALSE; }));
  EXPECT_TRUE(albrix.Running());
  // Ends the started updater so it does not outlive the test.
  if (started) {
    Handle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, started));
    TerminateProcess(process.get(), 0);
    WaitForSingleObject(process.get(), 5000);
  }
  EXPECT_EQ(albrix.Close(), 0);
}

TEST_F(AlbrixMainWindowTest, WithoutAnUpdaterTheButtonSaysSoAndTheWindowStays) {
  PressMainButton(kUpdateButton);
  HWND box = nullptr;
  // #32770 is the dialog class that message boxes use.
  ASSERT_TRUE(WaitFor([&] { return (box = albrix.FindWindowOfClass(L"#32770")) != nullptr && IsWindowVisible(box); }));
  EXPECT_FALSE(IsIconic(main));
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(box); }));
  EXPECT_EQ(albrix.Close(), 0);
}

TEST_F(AlbrixMainWindowTest, TheTitleFramesFirstButtonMinimisesTheWindow) {
  HWND titles = ChildOf(main, L"AlbrixFrame", {84, 26});
  ASSERT_NE(titles, nullptr);
  HWND minimise = ChildWindowFromPoint(titles, POINT{10, 10});
  ASSERT_NE(minimise, titles);
  EXPECT_FALSE(GetWindowLongW(titles, GWL_STYLE) & WS_BORDER);
  PostMessageW(minimise, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  PostMessageW(minimise, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_TRUE(WaitFor([&] { return IsIconic(main) != FALSE; }));
  EXPECT_EQ(albrix.Close(), 0);
}

TEST_F(AlbrixMainWindowTest, ABackgroundCentredByHalfAPixelGoesToTheEvenPixel) {
  // 767 - 760 = 7 and 529 - 520 = 9: 3.5 goes to 4, 4.5 to 4.
  SetWindowPos(main, nullptr, 0, 0, 767, 529, SWP_NOZORDER | SWP_NOACTIVATE);
  // The resize is handled by the program on its own thread, so the new place is polled rather than
  // read once.
  EXPECT_TRUE(WaitFor([&] { return PlaceOf(back).x == 4 && PlaceOf(back).y == 4; }))
      << PlaceOf(back).x << "," << PlaceOf(back).y;
  EXPECT_EQ(albrix.Close(), 0);
}

TEST_F(AlbrixMainWindowTest, ItsPartsFollowTheWindowSize) {
  SetWindowPos(main, nullptr, 0, 0, 900, 700, SWP_NOZORDER | SWP_NOACTIVATE);
  RECT client;
  // The wait holds only once the client width equals the 900 given to SetWindowPos.
  ASSERT_TRUE(WaitFor([&] { return GetClientRect(main, &client) && client.right == 900; }));
  long w = client.right, h = client.bottom;
  HWND link = ChildOf(main, L"AlbrixImage", {24, 24});
  HWND strip = ChildOf(main, L"AlbrixImage", {400, 12});
  HWND titles = ChildOf(main, L"AlbrixFrame", {84, 26});
  ASSERT_TRUE(link && strip && titles);
  // With a client of 900 x 700, the picture sits at (70, 90), the link at (873, 673), the strip at
  // y 667 and the title frame at x 811.
  ASSERT_TRUE(WaitFor([&] { return PlaceOf(back).x == (w - 760) / 2; }));
  EXPECT_EQ(PlaceOf(back).y, (h - 520) / 2);
  EXPECT_EQ(PlaceOf(link).x, w - 24 - 3);
  EXPECT_EQ(PlaceOf(link).y, h - 24 - 3);
  EXPECT_EQ(PlaceOf(strip).y, h - 30 - 3);
  EXPECT_EQ(PlaceOf(strip).x, 200);  // as designed
  EXPECT_EQ(PlaceOf(titles).x, w - 84 - 5);
  EXPECT_EQ(PlaceOf(titles).y, 4);  // as designed
  EXPECT_EQ(albrix.Close(), 0);
}

}  // namespace
}  // namespace albrix::test

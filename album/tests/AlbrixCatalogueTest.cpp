// The catalogue window in the real program: opened modally by the catalogue button, and its
// restored copy gone when it closes or when the program ends with it open.
#include <gtest/gtest.h>

#include "AlbrixProcess.h"
#include "support/Files.h"

namespace albrix::test {
namespace {

struct Placed {
  HWND top;
  POINT at;
  HWND found;
};

BOOL CALLBACK MatchPlace(HWND window, LPARAM lp) {
  auto* search = reinterpret_cast<Placed*>(lp);
  RECT r;
  GetWindowRect(window, &r);
  MapWindowPoints(nullptr, search->top, reinterpret_cast<POINT*>(&r), 2);
  if (r.left == search->at.x && r.top == search->at.y && IsWindowVisible(window)) search->found = window;
  return TRUE;  // the deepest one, enumerated last, wins
}

// The window inside `top` whose top left corner is at `at` of top's client area.
HWND WindowAt(HWND top, POINT at) {
  Placed search{top, at, nullptr};
  EnumChildWindows(top, MatchPlace, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void Click(HWND window) {
  PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

class AlbrixCatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The program inherits this temporary folder for its restored copies.
    wchar_t old[MAX_PATH] = {};
    GetEnvironmentVariableW(L"TMP", old, MAX_PATH);
    oldTmp_ = old;
    SetEnvironmentVariableW(L"TMP", temp_.Path().c_str());
    ASSERT_TRUE(albrix_.Start());
    main_ = albrix_.WaitForRecordedWindow();
    ASSERT_TRUE(WaitFor([&] { return main_ && IsWindowVisible(main_); }));
  }
  void TearDown() override { SetEnvironmentVariableW(L"TMP", oldTmp_.c_str()); }

  // Presses the catalogue button and waits for the window.
  HWND OpenCatalogue() {
    // The background picture is centred once the window has its maximised size.
    HWND button = nullptr;
    WaitFor([&] {
      RECT r;
      GetClientRect(main_, &r);
      HWND back = WindowAt(main_, {(r.right - 760) / 2, (r.bottom - 520) / 2});
      return (button = back ? WindowAt(back, {340, 180}) : nullptr) != nullptr;
    });
    EXPECT_NE(button, nullptr);
    if (!button) return nullptr;
    Click(button);
    HWND catalogue = nullptr;
    WaitFor([&] { return (catalogue = albrix_.FindWindowOfClass(L"AlbrixForm", L"邮票目录")) && IsWindowVisible(catalogue); });
    return catalogue;
  }
  // Chooses the first type with the keyboard in the type list.
  void ChooseFirstType(HWND catalogue) {
    HWND frame = WindowAt(catalogue, {10, 30});
    HWND types = frame ? WindowAt(frame, {6, 6}) : nullptr;
    ASSERT_NE(types, nullptr);
    PostMessageW(types, WM_SETFOCUS, 0, 0);
    PostMessageW(types, WM_KEYDOWN, VK_DOWN, 1);
    PostMessageW(types, WM_KEYUP, VK_DOWN, 1);
  }
  int Copies() const { return CountFiles(temp_ / L"ALX*"); }

  TempFolder temp_;
  AlbrixProcess albrix_{ProgramFolder() + L"..\\dist\\Albrix\\"};
  HWND main_ = nullptr;
  std::wstring oldTmp_;
};

TEST_F(AlbrixCatalogueTest, TheCatalogueButtonOpensTheWindowModallyAndClosingItDeletesTheCopy) {
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    HWND catalogue = OpenCatalogue();
    ASSERT_NE(catalogue, nullptr);
    EXPECT_FALSE(IsWindowEnabled(main_)) << "modal";
    EXPECT_EQ(Copies(), 0) << "no type chosen yet";
    ChooseFirstType(catalogue);
    EXPECT_TRUE(WaitFor([&] { return Copies() == 1; }));
    RECT r;
    GetClientRect(catalogue, &r);
    HWND exit = WindowAt(catalogue, {40, r.bottom - 30 - 28});
    ASSERT_NE(exit, nullptr);
    Click(exit);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(catalogue); }));
    EXPECT_EQ(Copies(), 0);
    EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(main_) != FALSE; }));
  }
  EXPECT_EQ(albrix_.Close(), 0);
}

TEST_F(AlbrixCatalogueTest, EndingTheProgramWithTheWindowOpenDeletesTheCopy) {
  HWND catalogue = OpenCatalogue();
  ASSERT_NE(catalogue, nullptr);
  ChooseFirstType(catalogue);
  ASSERT_TRUE(WaitFor([&] { return Copies() == 1; }));
  PostMessageW(main_, WM_CLOSE, 0, 0);
  ASSERT_EQ(WaitForSingleObject(albrix_.Process(), 20000), WAIT_OBJECT_0);
  DWORD code = 1;
  GetExitCodeProcess(albrix_.Process(), &code);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(Copies(), 0);
}

TEST_F(AlbrixCatalogueTest, AStoredFileLargerThanTheCatalogueOpensIsReportedAndTheAlbumRunsOn) {
  // Sparse: four gigabytes on paper, no room on the disk.
  ASSERT_TRUE(MakeSparseFile(albrix_.Folder() / L"data\\JT.dat", 0xFFFFFFF0LL));
  HWND catalogue = OpenCatalogue();
  ASSERT_NE(catalogue, nullptr);
  ChooseFirstType(catalogue);
  HWND box = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (box = albrix_.FindWindowOfClass(L"#32770", L"Albrix")) != nullptr; }));
  char text[512] = {};
  GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
  EXPECT_NE(FromAnsi(text).find(L"JT.dat”太大，不能打开。"), std::wstring::npos) << text;
  EXPECT_EQ(Copies(), 0);
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(box); }));
  EXPECT_TRUE(albrix_.Running());
  EXPECT_TRUE(IsWindow(catalogue));
  EXPECT_EQ(albrix_.Close(), 0);
}

}  // namespace
}  // namespace albrix::test

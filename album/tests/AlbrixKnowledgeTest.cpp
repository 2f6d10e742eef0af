// The knowledge window through the real program, started from a copy of the assembled
// program folder: the knowledge button opens it on the full topic list; a tab narrows the
// list and a resize brings the full list back; its close button closes it and leaves the
// program running. Without the knowledge database it says so once and still closes cleanly.
#include <gtest/gtest.h>

#include "AlbrixProcess.h"

namespace albrix::test {
namespace {

constexpr POINT kKnowledgeButton{360, 330};  // cmdMain(5) on the main window's background picture
constexpr POINT kTabThree{216, 18};          // on the knowledge window

// The list shows its scroll bar while it holds more topics than its 22 rows.
bool ListBarShown(HWND knowledge) { return DescendantOf(knowledge, L"Velmo.vmVSBar", IsWindowVisible) != nullptr; }

class AlbrixKnowledgeTest : public ::testing::Test {
 protected:
  AlbrixKnowledgeTest() : albrix_(ProgramFolder() + L"..\\dist\\Albrix\\") {}

  // Starts the program and clicks the knowledge button; the main window.
  HWND StartAndOpen() {
    if (!albrix_.Start()) return nullptr;
    HWND main = albrix_.WaitForRecordedWindow();
    if (!WaitFor([&] { return main && IsWindowVisible(main); })) return nullptr;
    HWND back = DescendantOf(main, L"AlbrixPictureBox");
    HWND button = back ? ChildWindowFromPoint(back, kKnowledgeButton) : nullptr;
    if (!button || button == back) return nullptr;
    Click(button, {5, 5});
    return main;
  }
  HWND WaitForKnowledge() {
    HWND knowledge = nullptr;
    WaitFor([&] {
      return (knowledge = albrix_.FindWindowOfClass(L"AlbrixForm", L"集邮知识")) != nullptr &&
             IsWindowVisible(knowledge);
    });
    return knowledge;
  }
  void CloseWithItsButton(HWND knowledge, HWND main) {
    HWND exit = DescendantOf(knowledge, L"Velmo.vmButton");
    ASSERT_NE(exit, nullptr);
    Click(exit, {5, 5});
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(knowledge); }));
    EXPECT_TRUE(IsWindow(main));
    EXPECT_EQ(albrix_.Close(), 0);
  }

  AlbrixProcess albrix_;
};

TEST_F(AlbrixKnowledgeTest, TheKnowledgeButtonOpensTheFullListATabNarrowsItAndAResizeBringsItBack) {
  HWND main = StartAndOpen();
  ASSERT_NE(main, nullptr);
  HWND knowledge = WaitForKnowledge();
  ASSERT_NE(knowledge, nullptr);
  EXPECT_TRUE(WaitFor([&] { return ListBarShown(knowledge); })) << "25 topics";

  Click(ChildWindowFromPoint(knowledge, kTabThree), {30, 14});
  EXPECT_TRUE(WaitFor([&] { return !ListBarShown(knowledge); })) << "the 5 topics of tab 3";
  RECT r;
  GetWindowRect(knowledge, &r);
  SetWindowPos(knowledge, nullptr, 0, 0, r.right - r.left + 40, r.bottom - r.top + 30,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
  EXPECT_TRUE(WaitFor([&] { return ListBarShown(knowledge); })) << "tab 0 again";
  EXPECT_EQ(albrix_.FindWindowOfClass(L"#32770"), nullptr);
  CloseWithItsButton(knowledge, main);
}

TEST_F(AlbrixKnowledgeTest, WithoutItsDatabaseTheWindowSaysSoOnceListsNothingAndClosesCleanly) {
  ASSERT_TRUE(DeleteFileW((albrix_.Folder() / L"data\\info.dat").c_str()));
  HWND main = StartAndOpen();
  ASSERT_NE(main, nullptr);
  HWND box = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (box = albrix_.FindWindowOfClass(L"#32770")) != nullptr && IsWindowVisible(box); }));
  wchar_t text[512] = {};
  GetDlgItemTextW(box, 0xFFFF, text, 512);
  EXPECT_NE(std::wstring(text).find(L"info.dat"), std::wstring::npos);
  PostMessageW(box, WM_COMMAND, IDOK, 0);

  HWND knowledge = WaitForKnowledge();
  ASSERT_NE(knowledge, nullptr);
  EXPECT_FALSE(ListBarShown(knowledge));
  // Sent, so the click has been handled when the call returns (a message box would hold it
  // up until the time runs out).
  HWND tab = ChildWindowFromPoint(knowledge, kTabThree);
  DWORD_PTR answer = 0;
  EXPECT_TRUE(SendMessageTimeoutW(tab, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 14), SMTO_NORMAL, 5000, &answer));
  EXPECT_TRUE(SendMessageTimeoutW(tab, WM_LBUTTONUP, 0, MAKELPARAM(30, 14), SMTO_NORMAL, 5000, &answer));
  EXPECT_EQ(albrix_.FindWindowOfClass(L"#32770"), nullptr);
  CloseWithItsButton(knowledge, main);
}

}  // namespace
}  // namespace albrix::test

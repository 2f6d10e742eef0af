// The online window through the real program, its server setting pointing at the suite's HTTP
// server: the price and news buttons open it with their own index; its close button closes it
// and leaves the program running.
#include <gtest/gtest.h>

#include "AlbrixProcess.h"
#include "OnlinePages.h"

namespace albrix::test {
namespace {

struct ButtonRow {
  POINT place;          // on the main window's background picture
  const wchar_t* page;  // the index it shows
};

class AlbrixOnlineTest : public ::testing::TestWithParam<ButtonRow> {};

TEST_P(AlbrixOnlineTest, TheButtonOpensTheWindowOnItsIndexAndTheCloseButtonClosesIt) {
  OnlinePages pages;
  pages.Serve(GetParam().page,
              L"tall.htm");  // the other index is missing: it would fail with a message
  AlbrixProcess albrix;
  ASSERT_TRUE(albrix.Start());
  HWND main = albrix.WaitForRecordedWindow();
  ASSERT_TRUE(WaitFor([&] { return main && IsWindowVisible(main); }));
  HWND back = DescendantOf(main, L"AlbrixPictureBox");
  ASSERT_NE(back, nullptr);
  HWND button = ChildWindowFromPoint(back, GetParam().place);
  ASSERT_NE(button, back);
  Click(button, {5, 5});

  HWND online = nullptr;
  // Shown once every part is made (the scroll bars off until a page has loaded).
  ASSERT_TRUE(WaitFor([&] {
    return (online = albrix.FindWindowOfClass(L"AlbrixForm", L"在线资讯")) != nullptr && IsWindowVisible(online);
  }));
  // The tall index, loaded, turns its pane's scroll bar on.
  EXPECT_TRUE(WaitFor([&] { return DescendantOf(online, L"Velmo.vmVSBar", IsWindowEnabled) != nullptr; }));
  EXPECT_EQ(albrix.FindWindowOfClass(L"#32770"), nullptr);

  HWND exit = DescendantOf(online, L"Velmo.vmButton");
  ASSERT_NE(exit, nullptr);
  Click(exit, {5, 5});
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(online); }));
  EXPECT_TRUE(IsWindow(main));
  EXPECT_EQ(albrix.Close(), 0);
}

INSTANTIATE_TEST_SUITE_P(MainButtons, AlbrixOnlineTest,
                         ::testing::Values(ButtonRow{{560, 195}, L"priceidx.htm"},
                                           ButtonRow{{360, 262}, L"infoidx.htm"}));

}  // namespace
}  // namespace albrix::test

// The test environment itself: Chinese ANSI code page, a CJK font behind the names the
// windows ask for, and a test framework that leaves no thread of its own behind.
#include <windows.h>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <tlhelp32.h>

#include "AnsiText.h"
#include "Handle.h"

namespace albrix {
namespace {

TEST(PlatformTest, AnsiCodePageIsChinese) { EXPECT_EQ(GetACP(), 936u); }

// Every test runs on Wine's virtual desktop of 1024 x 768, from the first run of a new
// prefix on: without it, window sizes round-trip through the X server and a window's
// geometry can change under a test that just placed it.
TEST(PlatformTest, TestsRunOnTheVirtualDesktopOf1024x768) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
}

TEST(PlatformTest, ChineseTextSurvivesTheAnsiRoundTrip) {
  const std::wstring text = L"集邮目录：纪念邮票 J.1-2008";
  const std::string ansi = ToAnsi(text);
  EXPECT_EQ(ansi.size(), 2 * 9 + 9u);  // two bytes per Chinese character
  EXPECT_EQ(FromAnsi(ansi), text);
  EXPECT_EQ(AnsiWholeCharsLength(ansi.substr(0, 3)), 2u);
}

TEST(PlatformTest, SongTiDrawsChineseGlyphs) {
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, L"宋体");
  HGDIOBJ old = SelectObject(dc, font);
  WORD glyphs[2] = {};
  ASSERT_EQ(GetGlyphIndicesW(dc, L"邮票", 2, glyphs, GGI_MARK_NONEXISTING_GLYPHS), 2u);
  EXPECT_NE(glyphs[0], 0xFFFF);
  EXPECT_NE(glyphs[1], 0xFFFF);
  SIZE size{};
  GetTextExtentPoint32W(dc, L"邮票", 2, &size);
  EXPECT_GT(size.cx, 12);
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
}

int ThreadsOfThisProcess() {
  Handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  int count = 0;
  for (BOOL more = Thread32First(snapshot.get(), &entry); more; more = Thread32Next(snapshot.get(), &entry))
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
  return count;
}

// A thread still waiting when the process exits is killed by Wine during ExitProcess, and
// that sometimes crashed a test program after all its tests had passed: traces and
// recorded failures must not start one.
TEST(PlatformTest, TracesAndFailuresStartNoThreadThatOutlivesTheTests) {
  const int before = ThreadsOfThisProcess();
  ASSERT_GE(before, 1);
  {
    SCOPED_TRACE("a trace");
    EXPECT_NONFATAL_FAILURE(ADD_FAILURE() << "an expected failure", "an expected failure");
  }
  EXPECT_EQ(before, ThreadsOfThisProcess());
}

}  // namespace
}  // namespace albrix

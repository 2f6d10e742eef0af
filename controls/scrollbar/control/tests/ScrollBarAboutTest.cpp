// The control About box: its text, and the box opened modally by ShowAboutBox, driven from a
// timer of the test thread while the box's own message loop runs.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "AboutText.h"
#include "GuiObjectCount.h"
#include "ScrollBarCases.h"
#include "frmAbout.h"

namespace albrix::test {
namespace {

// Stores the first window of the About box class and returns FALSE to stop the enumeration; class
// names are read into 64 characters.
BOOL CALLBACK IfAboutBox(HWND window, LPARAM out) {
  wchar_t name[64] = L"";
  GetClassNameW(window, name, 64);
  if (wcscmp(name, frmAbout::kFormClass) != 0) return TRUE;
  *reinterpret_cast<HWND*>(out) = window;
  return FALSE;
}

HWND FindAboutBox() {
  HWND found = nullptr;
  // Only windows of the test thread are searched, since ShowAboutBox creates the box on that
  // thread.
  EnumThreadWindows(GetCurrentThreadId(), IfAboutBox, reinterpret_cast<LPARAM>(&found));
  return found;
}

// The text area's persistent image, as it paints itself.
std::vector<std::uint32_t> DocPixels(HWND doc) {
  RECT r;
  GetClientRect(doc, &r);
  BITMAPINFO info{};
  // The negative height gives top-down rows, so index y * width + x is pixel (x, y).
  info.bmiHeader = {sizeof info.bmiHeader, r.right, -r.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // WM_PRINTCLIENT renders into the memory bitmap whether or not the area is visible on screen;
  // GdiFlush makes sure the bits are written before they are read.
  SendMessageW(doc, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  GdiFlush();
  const auto* p = static_cast<const std::uint32_t*>(bits);
  std::vector<std::uint32_t> pixels(p, p + r.right * r.bottom);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return pixels;
}

// How many pixels of a window, as drawn on its surface, have the colour.
int CountOf(HWND window, COLORREF colour) {
  RECT r;
  GetClientRect(window, &r);
  // Reads the screen surface, so the window must be shown and not covered; SetUp shows the
  // container for this reason.
  HDC source = GetDC(window);
  int n = 0;
  for (int y = 0; y < r.bottom; ++y)
    for (int x = 0; x < r.right; ++x) n += GetPixel(source, x, y) == colour;
  ReleaseDC(window, source);
  return n;
}

std::size_t Distinct(const std::vector<std::uint32_t>& pixels) {
  std::size_t differing = 0;
  // Counts the pixels whose colour differs from the first pixel's; the top byte is masked off, and
  // more than zero means something other than the background was drawn.
  for (std::uint32_t p : pixels) differing += (p & 0xFFFFFF) != (pixels[0] & 0xFFFFFF);
  return differing;
}

// What a timer of the test thread does once the box's message loop runs.
std::function<void()> pending;
void CALLBACK RunPending(HWND, UINT, UINT_PTR id, DWORD) {
  // One shot: the timer is killed first, and pending is cleared before the step runs, so a step
  // may queue another.
  KillTimer(nullptr, id);
  const auto step = std::move(pending);
  pending = nullptr;
  if (step) step();
}

class ScrollBarAboutTest : public ScrollBarTest {
 protected:
  void SetUp() override {
    TestContainer::Options options;
    options.show = true;
    Site(options);
  }
  // Calls ShowAboutBox with `inside` run in the box's loop; returns when the box has closed.
  void ShowWith(std::function<void()> inside) {
    pending = std::move(inside);
    // A thread timer with no window fires when the box's modal loop dispatches it, so the step
    // runs while ShowAboutBox is still inside Invoke.
    SetTimer(nullptr, 0, 1, RunPending);
    EXPECT_EQ(S_OK, Invoke(Control(), kShowAboutBox, DISPATCH_METHOD, nullptr, 0, nullptr).hr);
  }
  void Tick(HWND form, int times) {
    // Sends the box's scroll-timer message directly, so the scrolling moves a fixed number of
    // steps without waiting.
    for (int i = 0; i < times; ++i) SendMessageW(form, WM_TIMER, frmAbout::kScrollTimer, 0);
  }
};

TEST_P(ScrollBarAboutTest, OpensModallyScrollsPausesOnClickAndClosesOnEsc) {
  bool found = false, ownerDisabled = false, scrolled = false, paused = false, resumed = false;
  std::size_t textPixels = 0;
  ShowWith([&] {
    HWND form = FindAboutBox();
    found = form != nullptr;
    if (!form) return;
    ownerDisabled = !IsWindowEnabled(container.Window());
    HWND doc = GetDlgItem(form, frmAbout::kDocId);
    // Sixty steps bring the first line into view; five more must change the image.
    Tick(form, 60);
    const auto first = DocPixels(doc);
    textPixels = Distinct(first);
    Tick(form, 5);
    scrolled = DocPixels(doc) != first;
    SendMessageW(doc, WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
    paused = !KillTimer(form, frmAbout::kScrollTimer);  // no timer to stop: the scrolling is paused
    SendMessageW(doc, WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
    // A successful KillTimer proves the second click restarted the scrolling, and it also stops
    // the timer before Esc closes the box.
    resumed = KillTimer(form, frmAbout::kScrollTimer) != FALSE;
    SendMessageW(form, WM_KEYDOWN, VK_ESCAPE, 0);
  });
  EXPECT_TRUE(found);
  EXPECT_TRUE(ownerDisabled) << "the box is modal";
  EXPECT_GT(textPixels, 0u) << "the first line has come in at the bottom";
  EXPECT_TRUE(scrolled);
  EXPECT_TRUE(paused);
  EXPECT_TRUE(resumed);
  EXPECT_EQ(nullptr, FindAboutBox());
  EXPECT_TRUE(IsWindowEnabled(container.Window()));
}

TEST_P(ScrollBarAboutTest, CloseButtonActsOnlyOnAClick) {
  bool stillOpen = false, closed = false;
  int whileHeld = 0, normal = 0, afterwards = 0;
  // white is the pressed colour and glyph the colour of the close glyph at rest.
  const COLORREF white = RGB(255, 255, 255), glyph = RGB(0xDE, 0xE6, 0xC4);
  ShowWith([&] {
    HWND form = FindAboutBox();
    if (!form) return;
    HWND close = GetDlgItem(form, frmAbout::kCaptionButtonId + 1);
    UpdateWindow(form);
    normal = CountOf(close, glyph);
    SendMessageW(close, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    UpdateWindow(close);
    whileHeld = CountOf(close, white);
    // A release at 200,200 lies outside the button, so the box must stay open.
    SendMessageW(close, WM_LBUTTONUP, 0, MAKELPARAM(200, 200));  // released outside
    UpdateWindow(close);
    afterwards = CountOf(close, glyph);
    stillOpen = IsWindow(form) != FALSE;
    SendMessageW(close, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    SendMessageW(close, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    closed = !IsWindow(form);
    // Esc makes sure the box closes, so that ShowWith returns even when the click failed.
    if (!closed) SendMessageW(form, WM_KEYDOWN, VK_ESCAPE, 0);
  });
  EXPECT_GT(normal, 0) << "the glyph in its colour";
  EXPECT_GT(whileHeld, 0) << "white while pressed";
  EXPECT_EQ(normal, afterwards) << "its colour again after a release outside";
  EXPECT_TRUE(stillOpen);
  EXPECT_TRUE(closed);
}

TEST_P(ScrollBarAboutTest, OpeningAndClosingLeavesNoGuiObjects) {
  auto once = [&] {
    ShowWith([&] {
      HWND form = FindAboutBox();
      if (!form) return;
      Tick(form, 30);
      SendMessageW(form, WM_KEYDOWN, VK_ESCAPE, 0);
    });
  };
  // Three warm-up rounds let objects made on first use settle before the count is taken.
  for (int i = 0; i < 3; ++i) once();  // first-use objects: classes, fonts, caches
  const GuiObjectCount before = GuiObjectCount::Now();
  for (int i = 0; i < 10; ++i) once();
  const GuiObjectCount after = GuiObjectCount::Now();
  // The platform's tool tip makes objects of its own the first time it shows, which depends
  // on where the pointer happens to be; a box that leaked would leave ten or more.
  EXPECT_LE(after.gdi, before.gdi + 2);
  // USER objects must match exactly; only GDI objects get the tool tip's margin.
  EXPECT_EQ(before.user, after.user);
}

TEST_P(ScrollBarAboutTest, TextNamesTheLibraryAndEndsWithTheDateAndFiveEmptyLines) {
  HMODULE module = GetModuleHandleW(Bar().file);
  ASSERT_TRUE(module);
  const std::vector<std::wstring> lines = SplitLines(AboutText(module));
  ASSERT_GE(lines.size(), 9u);
  const std::wstring description = Bar().vertical ? L"垂直滚动条控件" : L"水平滚动条控件";
  EXPECT_EQ(L"产品名称: " + description + L" Korrin控件组", lines[0]);
  EXPECT_EQ(L"", lines[1]);
  SYSTEMTIME now;
  GetLocalTime(&now);
  wchar_t date[16];
  swprintf(date, 16, L"%04u-%02u-%02u", now.wYear, now.wMonth, now.wDay);
  // The date line is followed by five empty lines; example: 12 lines put the date at index 6 and
  // leave 7 to 11 empty.
  const std::size_t dateLine = lines.size() - 6;
  // The date is today's local date, padded by 50 spaces.
  EXPECT_EQ(std::wstring(50, L' ') + date, lines[dateLine]);
  EXPECT_EQ(L"", lines[dateLine - 1]);
  EXPECT_EQ(L"", lines[dateLine - 2]);
  EXPECT_NE(L"", lines[dateLine - 3]);
  for (std::size_t i = dateLine + 1; i < lines.size(); ++i) EXPECT_EQ(L"", lines[i]) << i;
}

TEST(AboutBoxTest, ProblemReportGoesThroughExplorer) {
  const std::string command = frmAbout::ReportCommand();
  // The command must begin with the text at position 0, not merely contain it.
  EXPECT_EQ(0u, command.find("explorer.exe http"));
}

TEST(AboutBoxTest, SplitLinesCutsAtEachLineEnd) {
  EXPECT_EQ((std::vector<std::wstring>{L"a", L"", L"b", L""}), SplitLines(L"a\r\n\r\nb\r\n"));
  EXPECT_EQ((std::vector<std::wstring>{L"one"}), SplitLines(L"one"));
}

// Each TEST_P case runs once for the vertical bar and once for the horizontal one.
INSTANTIATE_TEST_SUITE_P(Bars, ScrollBarAboutTest, ::testing::Values(kVSBar, kHSBar), CaseName);

}  // namespace
}  // namespace albrix::test

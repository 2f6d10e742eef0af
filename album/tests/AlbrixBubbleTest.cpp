// The main window's tips as bubbles: the real program, hovered with the real mouse pointer.
#include <gtest/gtest.h>

#include "AlbrixProcess.h"
#include "AnsiText.h"
#include "GdiObject.h"
#include "support/DibCanvas.h"
#include "support/WindowCapture.h"

namespace albrix::test {
namespace {

constexpr int kTail = 20, kMargin = 8, kSkinBand = 5, kIcon = 20;

class AlbrixBubbleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Away from where the window appears: a move to the pointer's old place could come late.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    ASSERT_TRUE(albrix.Start());
    main = albrix.WaitForRecordedWindow();
    ASSERT_TRUE(WaitFor([&] { return main && IsWindowVisible(main); }));
    SetWindowPos(main, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RECT client;
    GetClientRect(main, &client);
    back = ChildWindowFromPointEx(main, {client.right / 2, client.bottom / 2}, CWP_SKIPINVISIBLE);
    ASSERT_NE(back, main);
  }
  // Rests the pointer on the child of `parent` at this place of it; answers the bubble once
  // shown and placed (it shows at 0 x 0 first). The move is made again until then: a move the
  // platform reports late, to where the pointer was, would end the hover.
  HWND Hover(HWND parent, POINT place) {
    HWND part = ChildWindowFromPointEx(parent, place, CWP_SKIPINVISIBLE);
    EXPECT_NE(part, parent);
    RECT r;
    GetWindowRect(part, &r);
    HWND bubble = nullptr;
    WaitFor([&] {
      SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
      PostMessageW(part, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
      bubble = albrix.FindWindowOfClass(L"VBBubble");
      return bubble && Placed(bubble);
    });
    return bubble && Placed(bubble) ? bubble : nullptr;
  }
  static bool Placed(HWND bubble) {
    RECT r;
    return IsWindowVisible(bubble) && GetWindowRect(bubble, &r) && r.right > r.left;
  }
  void Away() {
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    PostMessageW(back, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
  }

  AlbrixProcess albrix;
  HWND main = nullptr;
  HWND back = nullptr;
};

TEST_F(AlbrixBubbleTest, TheAlbumButtonsTipIsARoundedBubbleWithATailCaptionedMyAlbum) {
  HWND bubble = Hover(back, {350, 190});  // cmdMain(1)
  ASSERT_TRUE(bubble);
  char text[256] = {};
  GetWindowTextA(bubble, text, sizeof text);
  EXPECT_EQ(0u, FromAnsi(text).rfind(L"我的邮册$", 0));
  GdiObject<HRGN> region(CreateRectRgn(0, 0, 0, 0));
  ASSERT_NE(ERROR, GetWindowRgn(bubble, region.get()));
  RECT r, box{};
  GetWindowRect(bubble, &r);
  GetRgnBox(region.get(), &box);
  EXPECT_LE(std::abs(box.bottom - (r.bottom - r.top)), 1);
  EXPECT_FALSE(PtInRegion(region.get(), 1, 1)) << "a rounded corner";
  EXPECT_LE(r.right - r.left, 200) << "the body wraps within the 200-pixel width";
  EXPECT_GT(r.right - r.left, 150);
  Away();
  EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(bubble); }));
}

bool NearWhite(COLORREF c) { return GetRValue(c) >= 0xF0 && GetGValue(c) >= 0xF0 && GetBValue(c) >= 0xF0; }

// The white pixels of the text drawn white on black in 宋体 of 9 points, plain or bold.
int WhiteOfText(const std::wstring& text, bool bold) {
  HDC screen = GetDC(nullptr);
  const int height = -MulDiv(9, GetDeviceCaps(screen, LOGPIXELSY), 72);
  ReleaseDC(nullptr, screen);
  GdiObject<HFONT> font(CreateFontW(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, 0,
                                    0, 0, 0, L"宋体"));
  Canvas canvas(200, 40, RGB(0, 0, 0));
  SelectObject(canvas.dc(), font.get());
  SetTextColor(canvas.dc(), RGB(255, 255, 255));
  SetBkMode(canvas.dc(), TRANSPARENT);
  const std::string ansi = ToAnsi(text);
  TextOutA(canvas.dc(), 4, 4, ansi.c_str(), static_cast<int>(ansi.size()));
  int white = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 200; ++x) white += NearWhite(canvas.Pixel(x, y));
  SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
  return white;
}

// The caption is drawn white in the tooltip's caption font: as many white pixels beside the
// icon as the bold font gives the caption, not the plain one.
TEST_F(AlbrixBubbleTest, TheBubblesCaptionIsDrawnInTheBoldFont) {
  RECT client;
  GetClientRect(main, &client);
  HWND titles = ChildWindowFromPointEx(main, {client.right - 20, 10}, CWP_SKIPINVISIBLE);
  ASSERT_NE(titles, main);
  HWND bubble = Hover(titles, {10, 10});  // cmdTitelBtn(0), its tip over the plain background
  ASSERT_TRUE(bubble);
  RECT r;
  GetWindowRect(bubble, &r);
  // The caption's white beside the icon, read once the bubble's drawing has settled.
  const auto captionWhite = [&] {
    const WindowCapture capture(bubble, r.right - r.left, r.bottom - r.top);
    int white = 0;
    for (int y = 0; y < r.bottom - r.top; ++y)
      for (int x = kMargin + kIcon; x < r.right - r.left; ++x) white += NearWhite(capture.At(x, y));
    return white;
  };
  int white = -1;
  EXPECT_TRUE(WaitFor([&] {
    const int before = white;
    white = captionWhite();
    return white > 0 && white == before;
  }));
  const int plain = WhiteOfText(L"窗口最小化", false), bold = WhiteOfText(L"窗口最小化", true);
  ASSERT_GT(bold, plain + 10) << "the bold font looks bold here";
  EXPECT_GT(white, (plain + bold) / 2) << "plain " << plain << ", bold " << bold;
  EXPECT_LT(white, bold + (bold - plain) / 2) << "plain " << plain << ", bold " << bold;
  Away();
}

TEST_F(AlbrixBubbleTest, ATitleButtonsCaptionOnlyTipStaysOneLine) {
  RECT client;
  GetClientRect(main, &client);
  HWND titles = ChildWindowFromPointEx(main, {client.right - 20, 10}, CWP_SKIPINVISIBLE);
  ASSERT_NE(titles, main);
  HWND bubble = Hover(titles, {10, 10});  // cmdTitelBtn(0), "窗口最小化 $"
  ASSERT_TRUE(bubble);
  RECT r;
  GetWindowRect(bubble, &r);
  // One line beside the 20-pixel icon: the caption row is the icon's height.
  EXPECT_EQ(2 * kMargin + kIcon + kSkinBand + kTail, r.bottom - r.top);
  Away();
}

TEST_F(AlbrixBubbleTest, TheExitButtonGivesTheTooltipWindowBackAndTheProgramEndsCleanly) {
  ASSERT_TRUE(Hover(back, {350, 190}));
  // The pointer goes onto the exit button: a move reported late then lands where the press is.
  HWND exitButton = ChildWindowFromPointEx(back, {560, 330}, CWP_SKIPINVISIBLE);
  RECT r;
  GetWindowRect(exitButton, &r);
  SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  PostMessageW(exitButton, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  PostMessageW(exitButton, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(albrix.Process(), 20000));
  DWORD code = 1;
  GetExitCodeProcess(albrix.Process(), &code);
  EXPECT_EQ(0u, code);
}

}  // namespace
}  // namespace albrix::test

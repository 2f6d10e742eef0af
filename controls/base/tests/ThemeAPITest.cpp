// The visual-style query and the late-bound visual-style functions, themed and classic.
#include <windows.h>
#include <vssym32.h>

#include <gtest/gtest.h>

#include "GdiObject.h"
#include "ThemeAPI.h"
#include "ThemeHandle.h"

namespace albrix {
namespace {

// This is the result expected from a visual-style function that could not be bound in the loaded
// library.
constexpr HRESULT kUnbound = HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);

// How many pixels of a white 17 x 17 canvas a drawing changed.
template <typename Draw>
int ChangedPixels(Draw draw) {
  // The bitmap is made compatible with the screen DC, which is released right after, so drawing
  // happens in the display's format. A fresh memory DC's own bitmap is 1 x 1 monochrome.
  HDC dc = CreateCompatibleDC(nullptr);
  HDC screen = GetDC(nullptr);
  const GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(screen, 17, 17));
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap.get());
  const RECT rect{0, 0, 17, 17};
  FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  draw(dc, rect);
  int changed = 0;
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 17; ++x) changed += GetPixel(dc, x, y) != 0xFFFFFF;
  // The original bitmap goes back before DeleteDC. The local bitmap is freed afterwards, when it
  // leaves scope.
  SelectObject(dc, old);
  DeleteDC(dc);
  return changed;
}

TEST(ThemeAPITest, BuiltinStyleIsEnabled) {
  EXPECT_TRUE(ThemeAPI::ThemeEnabled());
  EXPECT_TRUE(ThemeAPI::IsAppThemed());
}

TEST(ThemeAPITest, ThemedBranchDrawsScrollBarParts) {
  const ThemeHandle theme(ThemeAPI::OpenThemeData(nullptr, L"SCROLLBAR"));
  ASSERT_TRUE(theme);
  SIZE arrow{};
  // TS_TRUE asks for the part's true size, which must be positive in both directions.
  EXPECT_EQ(ThemeAPI::GetThemePartSize(theme.get(), nullptr, SBP_ARROWBTN, ABS_UPNORMAL, nullptr,
                                       TS_TRUE, &arrow),
            S_OK);
  EXPECT_GT(arrow.cx, 0);
  EXPECT_GT(arrow.cy, 0);
  EXPECT_GT(ChangedPixels([&](HDC dc, const RECT& rect) {
              EXPECT_EQ(ThemeAPI::DrawThemeBackground(theme.get(), dc, SBP_ARROWBTN,
                                                      ABS_UPNORMAL, &rect, nullptr),
                        S_OK);
            }),
            0);
  RECT content{};
  const RECT bounds{0, 0, 17, 17};
  EXPECT_EQ(ThemeAPI::GetThemeBackgroundContentRect(theme.get(), nullptr, SBP_ARROWBTN,
                                                    ABS_UPNORMAL, &bounds, &content),
            S_OK);
  EXPECT_LE(content.right - content.left, 17);
}

TEST(ThemeAPITest, MissingLibraryGivesTheClassicBranch) {
  {
    // While this object lives, the functions are bound against a library that cannot load. The
    // calls checked give null or kUnbound.
    const ThemeAPI::LibraryOverride missing("albrix-no-such-style.dll");
    EXPECT_FALSE(ThemeAPI::ThemeEnabled());
    EXPECT_FALSE(ThemeAPI::IsAppThemed());
    EXPECT_EQ(ThemeAPI::OpenThemeData(nullptr, L"SCROLLBAR"), nullptr);
    // Unbound drawing leaves all 289 pixels white.
    EXPECT_EQ(ChangedPixels([](HDC dc, const RECT& rect) {
                EXPECT_EQ(ThemeAPI::DrawThemeBackground(nullptr, dc, SBP_ARROWBTN, ABS_UPNORMAL,
                                                        &rect, nullptr),
                          kUnbound);
              }),
              0);
    int value = 0;
    EXPECT_EQ(ThemeAPI::GetThemeMetric(nullptr, nullptr, 0, 0, 0, &value), kUnbound);
  }
  // Back to the real library once the override ends.
  EXPECT_TRUE(ThemeAPI::ThemeEnabled());
  const ThemeHandle theme(ThemeAPI::OpenThemeData(nullptr, L"SCROLLBAR"));
  EXPECT_TRUE(theme);
}

TEST(ThemeAPITest, StyleSwitchedOffIsNotEnabledAlthoughTheLibraryLoads) {
  // Loading and freeing the library first shows that it exists, so the false result below cannot
  // come from a failed load.
  const HMODULE library = LoadLibraryA("themeoff.dll");
  ASSERT_NE(library, nullptr);
  FreeLibrary(library);
  const ThemeAPI::LibraryOverride switchedOff("themeoff.dll");
  EXPECT_FALSE(ThemeAPI::ThemeEnabled());
}

}  // namespace
}  // namespace albrix

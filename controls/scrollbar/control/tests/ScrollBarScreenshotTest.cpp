// Both scroll-bar controls in one window, skinned, themed and disabled: the window is read
// back from the screen, checked, and saved as a build artefact (SCREENSHOT_FILE).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ScrollBarCases.h"
#include "support/BitmapFile.h"

namespace albrix::test {
namespace {

// The capture buffer and CountOf both use these as the picture's size and row stride, so every
// rectangle in kPlacements must lie inside 300 x 220.
constexpr int kWidth = 300;
constexpr int kHeight = 220;
constexpr COLORREF kSkinBorder = RGB(0x70, 0x7A, 0x86);   // the default skin's frame
constexpr COLORREF kDisabledFace = RGB(0xE6, 0xE6, 0xE6);  // its disabled arrows
// The arrow face of an enabled bar. The disabled vertical bar is checked to show none of it.
constexpr COLORREF kNormalFace = RGB(0xE4, 0xE9, 0xEF);

// One bar to site. rect is in the popup's client coordinates, since the bar's window is reparented
// there. theme and enabled are put to the control as its Theme and Enabled values.
struct Placement {
  const BarCase* bar;
  RECT rect;
  bool theme;
  bool enabled;
};

// The checks below index this table directly: 0 to 2 are the vertical bar skinned, themed and
// disabled, and 3 to 5 are the same three horizontally. The rectangles do not overlap, so a colour
// counted in one rectangle belongs to that bar alone.
const Placement kPlacements[] = {
    {&kVSBar, {20, 20, 36, 200}, false, true},    {&kVSBar, {60, 20, 76, 200}, true, true},
    {&kVSBar, {100, 20, 116, 200}, false, false}, {&kHSBar, {140, 20, 280, 36}, false, true},
    {&kHSBar, {140, 60, 280, 76}, true, true},    {&kHSBar, {140, 100, 280, 116}, false, false},
};

// A 32-bit top-down picture of a window's client area, read from the screen.
class Capture {
 public:
  // The negative height makes the DIB top-down, so row 0 is the top of the window and pixel (x, y)
  // sits at y * kWidth + x.
  explicit Capture(HWND window) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HDC source = GetDC(window);
    HDC dc = CreateCompatibleDC(source);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    BitBlt(dc, 0, 0, kWidth, kHeight, source, 0, 0, SRCCOPY);
    // GDI may batch the BitBlt. Flushing makes sure the copy has landed in the section's memory
    // before it is read directly.
    GdiFlush();
    const auto* p = static_cast<const std::uint32_t*>(bits);
    // The bits belong to the DIB section. They are copied out before the bitmap is deleted, so the
    // GDI objects can be freed at once.
    pixels_.assign(p, p + kWidth * kHeight);
    // The old object is selected back first, because a bitmap still selected into a context cannot
    // be deleted.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(window, source);
  }
  // A 32-bit BI_RGB pixel holds red in bits 16 to 23 and blue in 0 to 7. Each pixel is rebuilt as
  // a COLORREF before it is compared, so 0x00707A86 becomes RGB(0x70, 0x7A, 0x86), which is
  // kSkinBorder. The rectangle is half-open and is not clipped to the picture.
  int CountOf(COLORREF colour, const RECT& r) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        const std::uint32_t p = pixels_[y * kWidth + x];
        n += RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF) == colour;
      }
    return n;
  }
  bool Save(const std::string& file) const { return SaveBitmap(file, kWidth, kHeight, pixels_); }

 private:
  std::vector<std::uint32_t> pixels_;
};

TEST(ScrollBarScreenshotTest, BothBarsSkinnedThemedAndDisabledInOneWindow) {
  OleApartment ole;
  // Both libraries stay loaded for the whole test. They are declared before containers, so they
  // outlive every sited bar.
  ControlLibraryFile vertical{kVSBar.file}, horizontal{kHSBar.file};
  // Placed away from where other tests put their windows.
  HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_CLIPCHILDREN, 700, 520, kWidth, kHeight, nullptr,
                                nullptr, nullptr, nullptr);
  ASSERT_TRUE(window);
  // The capture reads the screen, so the window must be visible. It is shown without activation so
  // it takes no focus.
  ShowWindow(window, SW_SHOWNOACTIVATE);
  // Each container must stay alive until the capture, because unsiting it would remove its bar.
  // unique_ptr keeps each container at a fixed address while the vector grows.
  std::vector<std::unique_ptr<TestContainer>> containers;
  for (const Placement& placement : kPlacements) {
    // The case's vertical flag picks which loaded library creates the control.
    const ControlLibraryFile& library = placement.bar->vertical ? vertical : horizontal;
    ComRef<IUnknown> control = library.Create(*placement.bar->clsid);
    ASSERT_TRUE(control);
    containers.push_back(std::make_unique<TestContainer>());
    TestContainer::Options options;
    options.position = placement.rect;
    ASSERT_EQ(S_OK, containers.back()->Site(control.get(), options));
    IDispatch* bar = containers.back()->Control();
    Variant value(30L), theme(placement.theme), enabled(placement.enabled), large(40L);
    Put(bar, kLargeChange, large);
    Put(bar, kValue, value);
    Put(bar, kTheme, theme);
    Put(bar, kEnabled, enabled);
    HWND barWindow = containers.back()->ControlWindow();
    // Reparenting gathers all six bars in the one popup, so a single capture covers them.
    // SW_SHOWNA shows each bar without activating it.
    SetParent(barWindow, window);
    ShowWindow(barWindow, SW_SHOWNA);
  }
  // RDW_UPDATENOW paints the popup and, through RDW_ALLCHILDREN, every bar before the capture
  // reads the screen.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  const Capture capture(window);

  // A skinned bar shows many pixels of the skin's frame colour, while a themed bar must show none.
  EXPECT_GT(capture.CountOf(kSkinBorder, kPlacements[0].rect), 50) << "skinned";
  EXPECT_EQ(0, capture.CountOf(kSkinBorder, kPlacements[1].rect)) << "themed";
  EXPECT_GT(capture.CountOf(kDisabledFace, kPlacements[2].rect), 50) << "disabled";
  EXPECT_EQ(0, capture.CountOf(kNormalFace, kPlacements[2].rect)) << "disabled";
  EXPECT_GT(capture.CountOf(kSkinBorder, kPlacements[3].rect), 50) << "skinned";
  EXPECT_EQ(0, capture.CountOf(kSkinBorder, kPlacements[4].rect)) << "themed";
  EXPECT_GT(capture.CountOf(kDisabledFace, kPlacements[5].rect), 50) << "disabled";

  const std::string file = SCREENSHOT_FILE;
  // Only the last folder of the path is created. Any failure, such as the folder already existing,
  // is ignored, and Save reports the outcome.
  CreateDirectoryA(file.substr(0, file.find_last_of("\\/")).c_str(), nullptr);
  EXPECT_TRUE(capture.Save(file)) << file;
  // The bars are unsited while their windows still sit under the popup. The window is destroyed
  // only after that.
  containers.clear();
  DestroyWindow(window);
}

}  // namespace
}  // namespace albrix::test

// Pictures of the catalogue window kept as build artefacts: a JT issue with its items at
// 1024 x 768, and BN issue 2 with its shrunk picture at 1280 x 1024.
#include <algorithm>
#include <cstdint>

#include "CatalogueWindowTesting.h"
#include "support/WindowCapture.h"

namespace albrix::test {
namespace {

// The window's client area read from the screen piece by piece: a window larger than the
// screen is moved so that each piece shows in turn.
std::vector<std::uint32_t> Capture(HWND window, int width, int height) {
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
  std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int top = 0; top < height; top += screenHeight) {
    for (int left = 0; left < width; left += screenWidth) {
      SetWindowPos(window, HWND_TOP, -left, -top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
      RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      const int w = std::min(screenWidth, width - left), h = std::min(screenHeight, height - top);
      const WindowCapture piece(nullptr, w, h);  // the screen, where the piece shows
      for (int y = 0; y < h; ++y)
        std::copy(piece.Pixels().begin() + y * w, piece.Pixels().begin() + (y + 1) * w,
                  pixels.begin() + (top + y) * width + left);
    }
  }
  SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return pixels;
}

class CatalogueScreenshot : public CatalogueWindowTest {
 protected:
  void Save(const char* name, int width, int height) {
    const std::vector<std::uint32_t> pixels = Capture(Window().Window(), width, height);
    // The picture shows the window: its frames' outline colour is there.
    EXPECT_NE(std::count(pixels.begin(), pixels.end(), 0xB5BACEu), 0);
    CreateDirectoryA(SCREENSHOT_FOLDER, nullptr);
    EXPECT_TRUE(SaveBitmap(std::string(SCREENSHOT_FOLDER) + name + ".bmp", width, height, pixels));
  }
};

TEST_F(CatalogueScreenshot, AJtIssueWithItemsAt1024x768) {
  ChooseType(kJT);
  ClickRow(3);
  Save("albrix-catalogue", 1024, 768);
}

TEST_F(CatalogueScreenshot, BnIssueTwoWithItsShrunkPictureAt1280x1024) {
  Resize(1280, 1024);
  ChooseType(kBN);
  ClickRow(2);
  ASSERT_EQ(Box(L"pbxImage").MousePointer(), 99);
  Save("albrix-catalogue-wide", 1280, 1024);
}

}  // namespace
}  // namespace albrix::test

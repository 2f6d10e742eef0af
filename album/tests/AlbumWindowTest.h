#pragma once
// The ground of a test of one of the album's windows in a program that carries the album's
// resources: OLE, the album's own controls, and every message box read and closed. A test
// drops its window in its own TearDown before this one runs.
#include <gtest/gtest.h>
#include <ole2.h>

#include <memory>
#include <string>
#include <vector>

#include "AlbumControls.h"
#include "PageProbe.h"
#include "support/BitmapFile.h"
#include "support/MessageBoxes.h"

namespace albrix::test {

class AlbumWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OleInitialize(nullptr);
    AddAlbumControls();
    boxes_ = std::make_unique<MessageBoxes>();
  }
  void TearDown() override {
    boxes_.reset();
    OleUninitialize();
  }
  const std::vector<ShownBox>& Boxes() const { return boxes_->Shown(); }

  // The window given a client area of `width` by `height` pixels, where it stands.
  static void ResizeClient(HWND window, long width, long height) {
    RECT frame{0, 0, width, height};
    AdjustWindowRectEx(&frame, GetWindowLongW(window, GWL_STYLE), FALSE, GetWindowLongW(window, GWL_EXSTYLE));
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
  }

  // The whole window, frame and all, brought to the front and drawn afresh, read from its own
  // surface and saved as a BMP file.
  static bool SaveWindowPicture(HWND window, const std::string& file) {
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT r;
    GetWindowRect(window, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    const auto pixels = Drawn(width, height, [&](HDC dc) {
      HDC shown = GetWindowDC(window);
      BitBlt(dc, 0, 0, width, height, shown, 0, 0, SRCCOPY);
      ReleaseDC(window, shown);
    });
    return SaveBitmap(file, width, height, pixels);
  }

 private:
  std::unique_ptr<MessageBoxes> boxes_;
};

}  // namespace albrix::test

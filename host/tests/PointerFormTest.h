#pragma once
// A fixture for tests that place the pointer over a form's parts: the form is shown on top
// of every other window, and the real pointer stays off it (its input would reach the form
// whenever the X server's events are read, in between what the tests place); the thread's
// tooltip window is told where the pointer rests instead.
#include <gtest/gtest.h>
#include <ole2.h>

#include <memory>
#include <string>

#include "TestForm.h"
#include "ToolTipWindow.h"

namespace albrix::test {

class PointerFormTest : public ::testing::Test {
 protected:
  explicit PointerFormTest(std::wstring design) : design_(std::move(design)) {}

  void SetUp() override {
    OleInitialize(nullptr);
    form_ = std::make_unique<TestForm>(design_.c_str());
    form_->Show();
    SetWindowPos(form_->Window(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetCursorPos(0, 0);
  }
  void TearDown() override {
    ToolTipWindow::ForThread().PlacePointer(nullptr);
    form_.reset();
    OleUninitialize();
  }
  // The pointer comes to rest over the part.
  void PointAt(const wchar_t* part) { RestPointerOn(form_->Require(part).Window()); }

  std::unique_ptr<TestForm> form_;

 private:
  const std::wstring design_;
};

}  // namespace albrix::test

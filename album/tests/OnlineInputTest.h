#pragma once
// The online window on an index of the test's own, the documents each pane completes counted:
// the ground of the tests that drive the window by a user's real input.
#include <winsock2.h>
// before windows.h
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "AlbumWindowTest.h"
#include "ControlPart.h"
#include "OnlinePages.h"
#include "frmOnline.h"
#include "support/MessagePump.h"

namespace albrix::test {

class OnlineInputWindow : public frmOnline {
 public:
  using Form::On;
};

class OnlineInputTest : public AlbumWindowTest {
 protected:
  // Serves the fixture `index` as the price index and each of `pages` under its own name,
  // opens the window on the index and waits until it has loaded.
  void Open(const wchar_t* index, std::initializer_list<const wchar_t*> pages) {
    pages_ = std::make_unique<OnlinePages>();
    pages_->Serve(L"priceidx.htm", index);
    for (const wchar_t* page : pages) pages_->Serve(page, page);
    window_ = std::make_unique<OnlineInputWindow>();
    window_->SetShowName(L"price");
    window_->On(L"webSite", L"DocumentComplete", [this](PartEvent& e) { ++completed_[e.part.Index()]; });
    window_->Show();
    ASSERT_TRUE(window_->Loaded());
    PumpUntil([&] { return completed_[0] > 0; }, "the index did not load");
  }
  void TearDown() override {
    window_.reset();
    pages_.reset();
    AlbumWindowTest::TearDown();
  }

  ControlPart& Part(const wchar_t* name, int index = -1) { return window_->Get<ControlPart>(name, index); }
  HWND Pane(int index) { return Part(L"webSite", index).Window(); }

  std::unique_ptr<OnlinePages> pages_;
  std::unique_ptr<OnlineInputWindow> window_;
  int completed_[2] = {};
};

}  // namespace albrix::test

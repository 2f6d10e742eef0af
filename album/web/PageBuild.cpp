#include "PageBuild.h"

#include <libxml/parser.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>

#include "PageText.h"

namespace albrix {

struct PageBuild::Shared {
  std::string bytes, httpCharset;
  SIZE area{};
  HWND window = nullptr;
  UINT message = 0;
  WPARAM note = 0;
  LPARAM id = 0;
  std::atomic<bool> abandoned{false};
  std::mutex lock;
  std::unique_ptr<HtmlPage> page;  // under the lock

  void Run() {
    std::unique_ptr<HtmlPage> made;
    try {
      const std::string utf8 = PageToUtf8(std::exchange(bytes, std::string()), httpCharset);
      made = std::make_unique<HtmlPage>();
      made->LayOut(area.cx, area.cy);  // the size the page is laid out for as it loads
      made->Load(utf8);
    } catch (...) {
      made.reset();  // nothing thrown ends the program: the window shows an empty page
    }
    if (abandoned) return;  // what was made goes here, off the window's thread
    {
      std::lock_guard<std::mutex> guard(lock);
      page = std::move(made);
    }
    PostMessageW(window, message, note, id);
  }
};

PageBuild::PageBuild(std::string bytes, std::string httpCharset, SIZE area, HWND window, UINT message, WPARAM note,
                     LPARAM id)
    : shared_(std::make_shared<Shared>()) {
  xmlInitParser();  // once, on the window's thread, before any parser thread
  shared_->bytes = std::move(bytes);
  shared_->httpCharset = std::move(httpCharset);
  shared_->area = area;
  shared_->window = window;
  shared_->message = message;
  shared_->note = note;
  shared_->id = id;
  try {
    std::thread([shared = shared_] { shared->Run(); }).detach();
  } catch (const std::system_error&) {
    shared_->Run();  // no thread to be had: the page is made here
  }
}

PageBuild::~PageBuild() { shared_->abandoned = true; }

std::unique_ptr<HtmlPage> PageBuild::Take() {
  std::lock_guard<std::mutex> guard(shared_->lock);
  return std::move(shared_->page);
}

}  // namespace albrix

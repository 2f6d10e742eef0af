#include "PageBuild.h"

#include <libxml/parser.h>

#include <utility>

#include "PageText.h"

namespace albrix {

namespace {

ThreadJob<HtmlPage>::Work Building(std::string bytes, std::string httpCharset, SIZE area) {
  xmlInitParser();  // once, on the window's thread, before any parser thread
  return [bytes = std::move(bytes), httpCharset = std::move(httpCharset), area](const std::atomic<bool>&) mutable {
    const std::string utf8 = PageToUtf8(std::exchange(bytes, std::string()), httpCharset);
    auto page = std::make_unique<HtmlPage>();
    page->LayOut(area.cx, area.cy);  // the size the page is laid out for as it loads
    page->Load(utf8);
    return page;
  };
}

}  // namespace

PageBuild::PageBuild(std::string bytes, std::string httpCharset, SIZE area, HWND window, UINT message, WPARAM note,
                     LPARAM id)
    : job_(Building(std::move(bytes), std::move(httpCharset), area), window, message, note, id) {}

}  // namespace albrix

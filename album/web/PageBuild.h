#pragma once
// A fetched page made ready away from the window's thread: its bytes decoded, parsed, styled
// and laid out for an area on a thread of its own, which then posts `message` (wParam `note`,
// lParam `id`) to the window; the window takes the page on its thread. However large the page,
// the window's thread only swaps it in.
#include <windows.h>

#include <memory>
#include <string>

#include "HtmlPage.h"
#include "ThreadJob.h"

namespace albrix {

class PageBuild {
 public:
  PageBuild(std::string bytes, std::string httpCharset, SIZE area, HWND window, UINT message, WPARAM note, LPARAM id);

  // The page, once the note came; null when it could not be made (memory ran out).
  std::unique_ptr<HtmlPage> Take() { return job_.Take(); }

 private:
  ThreadJob<HtmlPage> job_;
};

}  // namespace albrix

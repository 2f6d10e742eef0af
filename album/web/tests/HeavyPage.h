#pragma once
// A page heavy with text, for the view's tests and benchmark: paragraphs with some markup in
// them, each long enough to wrap in a view of a few hundred pixels.
#include <cstddef>
#include <string>

namespace albrix::test {

// Paragraphs to about `bytes` bytes, after `top` at the body's start.
inline std::string HeavyPage(std::size_t bytes, const std::string& top = std::string()) {
  std::string page = "<html><body style='margin:0'>" + top;
  for (long row = 0; page.size() < bytes; ++row)
    page += "<p>Row " + std::to_string(row) +
            ": stamps of the year, <b>sheets</b> and <i>blocks</i>, first day covers and the catalogue numbers that "
            "go with them, as the album lists them.</p>\n";
  return page + "</body></html>";
}

}  // namespace albrix::test

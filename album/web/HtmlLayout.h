#pragma once
// Lays a page out into what the painter draws: filled rectangles and runs of text placed
// on line boxes, in document order, in pixels from the page's top left corner.
#include <windows.h>

#include <atomic>
#include <string>
#include <unordered_map>
#include <vector>

#include "FontCache.h"
#include "HtmlNode.h"
#include "HtmlStyle.h"

namespace albrix {

struct TextRun {
  int x = 0;
  int baseline = 0;
  int width = 0;
  int lineTop = 0;
  int lineHeight = 0;
  int font = 0;
  int hoverFont = 0;
  COLORREF color = 0;
  COLORREF hoverColor = 0;
  COLORREF background = CLR_INVALID;
  std::wstring text;
  const HtmlNode* link = nullptr;  // the A element the text belongs to
  const HtmlNode* box = nullptr;   // an IMG or IFRAME placed here (no text), boxHeight above the baseline
  int boxHeight = 0;
  bool boxGiven = false;  // the box's size is the page's (CSS or attributes), not its picture's
};

struct Fill {
  RECT rect;
  COLORREF color;
};

struct PageLayout {
  std::vector<Fill> fills;
  std::vector<TextRun> runs;
  COLORREF background = RGB(255, 255, 255);
  int height = 0;  // content height with the body's margins
};

// The size each picture that has arrived came in, by its IMG element.
using NaturalSizes = std::unordered_map<const HtmlNode*, SIZE>;

// Whether an A element is a link the view follows ("javascript:" ones are not).
bool IsLink(const HtmlNode& node);

// What LayOut throws once `abandoned` is set: nobody wants the layout any more.
struct LayoutAbandoned {};

// `root` is the page from ParseHtml; `rules` its style sheet. `abandoned`, when given, is
// looked at all along: a layout made on another thread stops soon after it is set.
PageLayout LayOut(const HtmlNode& root, const std::vector<CssRule>& rules, int width, FontCache& fonts,
                  const NaturalSizes& natural, const std::atomic<bool>* abandoned = nullptr);

}  // namespace albrix

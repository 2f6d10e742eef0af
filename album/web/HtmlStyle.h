#pragma once
// The CSS the view understands: rules with type selectors and A:Hover from STYLE blocks,
// declarations from style attributes, the element defaults and the old presentational
// attributes (BODY bgcolor/text/leftmargin/topmargin, FONT, CENTER, align, width).
#include <windows.h>

#include <string>
#include <vector>

#include "HtmlNode.h"

namespace albrix {

// Font sizes in px a page may ask for: larger or smaller ones are taken as these.
constexpr int kSmallestFont = 6;
constexpr int kLargestFont = 160;

enum class Display { Inline, Block, ListItem, Table, Row, Cell, None };
enum class Align { Left, Center, Right };

struct Style {
  // Inherited.
  COLORREF color = RGB(0, 0, 0);
  std::wstring family = L"宋体";
  int size = 16;  // px
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  int lineHeight = 0;     // px, when set as a length or percentage
  double lineFactor = 0;  // a plain number; both 0: the font's own height
  Align align = Align::Left;
  // Not inherited.
  COLORREF background = CLR_INVALID;
  int margin[4] = {0, 0, 0, 0};  // top, right, bottom, left (px)
  int paddingLeft = 0;
  int width = 0;  // px from CSS; 0: not set
  int height = 0;
  Display display = Display::Inline;

  // The line height in pixels for a font whose own height is fontHeight.
  int LineHeight(int fontHeight) const;
};

struct CssDeclaration {
  std::string property;  // lower case
  std::wstring value;
};

struct CssRule {
  std::string element;  // lower-case type selector, "*" for any
  bool hover = false;
  std::vector<CssDeclaration> declarations;
};

// Whole pixels, ties to even.
int RoundPixels(double value);
std::vector<CssDeclaration> ParseDeclarations(const std::wstring& text);
void ParseStyleSheet(const std::wstring& text, std::vector<CssRule>& rules);

// The style of `node` under its parent's: defaults, attributes, then the matching rules in
// order (hover rules when `hover`), then its own style attribute.
Style ComputeStyle(const HtmlNode& node, const Style& parent, const std::vector<CssRule>& rules, bool hover);

}  // namespace albrix

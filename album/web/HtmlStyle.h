#pragma once
// The CSS the view understands: rules of STYLE blocks with type, class, id and descendant
// selectors (grouped or not, with :link, :visited and :hover), weighed by their specificity
// and order; declarations from style attributes, the element defaults and the old
// presentational attributes (BODY bgcolor/text/leftmargin/topmargin, FONT, CENTER, align,
// width, nowrap).
#include <windows.h>

#include <string>
#include <vector>

#include "HtmlNode.h"

namespace albrix {

// Font sizes in px a page may ask for: larger or smaller ones are taken as these.
constexpr int kSmallestFont = 6;
constexpr int kLargestFont = 160;
// The most pixels one length of a page (a margin, a line, a picture's side) may measure.
constexpr int kLongest = 32767;
// The face of preformatted text and of "monospace": every character as wide as the next.
inline constexpr const wchar_t* kFixedPitchFamily = L"Courier New";

enum class Display { Inline, Block, ListItem, Table, Row, Cell, None };
enum class Align { Left, Center, Right };
// Pre: blanks and line ends kept as written, no wrapping. NoWrap: blanks collapse, lines
// end only where the page ends them.
enum class WhiteSpace { Normal, Pre, NoWrap };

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
  WhiteSpace whiteSpace = WhiteSpace::Normal;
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
  bool important = false;
};

// One element of a selector, as "td.hl#x:hover" names it; all in lower case (old pages
// spell their classes and ids in any case).
struct CssSelector {
  std::string element;  // empty for any
  std::wstring id;
  std::vector<std::wstring> classes;
  bool link = false;   // :link or :visited: an A with an address
  bool hover = false;  // only on the element the rule is for
};

struct CssRule {
  std::vector<CssSelector> chain;  // the ancestors' first, the element's own last
  int specificity = 0;             // ids, then classes and pseudo-classes, then elements
  std::vector<CssDeclaration> declarations;
};

// Whole pixels, ties to even, within kLongest either way; NaN is none (0).
int RoundPixels(double value);
std::vector<CssDeclaration> ParseDeclarations(const std::wstring& text);
void ParseStyleSheet(const std::wstring& text, std::vector<CssRule>& rules);

// The style of `node` under its parent's: defaults, attributes, then the declarations of the
// matching rules (hover rules when `hover`) by specificity and order and its own style
// attribute's after them, the important ones of both last.
Style ComputeStyle(const HtmlNode& node, const Style& parent, const std::vector<CssRule>& rules, bool hover);

}  // namespace albrix

/*
 * Computes each element's style in cascade order. It starts from what the parent passes down, then
 * applies the tag's built-in look, then presentational attributes such as bgcolor and FONT. After
 * that come matching style-sheet rules sorted by specificity, then the style attribute, and
 * finally the !important declarations of both in the same order. ParseStyleSheet turns style text
 * into rules whose selectors Matches checks against a node and its ancestors. Apply understands a
 * fixed set of properties and passes over the rest. Lengths become whole pixels through
 * RoundPixels, and the font size is clamped before any line-height is taken of it.
 */
#include "HtmlStyle.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <initializer_list>
#include <utility>

namespace albrix {

namespace {

std::wstring Lower(std::wstring s) {
  for (wchar_t& c : s) c = static_cast<wchar_t>(std::towlower(c));
  return s;
}

// Lower-cases ASCII for property and element names; any character past ASCII becomes '?', which
// none of the compared names hold.
std::string Narrow(const std::wstring& s) {
  std::string out;
  for (wchar_t c : s) out += static_cast<char>(c < 128 ? std::tolower(static_cast<int>(c)) : '?');
  return out;
}

std::wstring Trim(const std::wstring& s) {
  std::size_t b = s.find_first_not_of(L" \t\r\n\f");
  if (b == std::wstring::npos) return {};
  std::size_t e = s.find_last_not_of(L" \t\r\n\f");
  return s.substr(b, e - b + 1);
}

// Splits at blanks but not inside parentheses: "rgb(1, 2, 3) no-repeat" gives two words, "rgb(1,
// 2, 3)" and "no-repeat".
std::vector<std::wstring> Words(const std::wstring& s) {
  std::vector<std::wstring> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && std::iswspace(s[i])) ++i;
    std::size_t b = i;
    int paren = 0;
    while (i < s.size() && (paren > 0 || !std::iswspace(s[i]))) {
      if (s[i] == L'(') ++paren;
      if (s[i] == L')') --paren;
      ++i;
    }
    if (i > b) out.push_back(s.substr(b, i - b));
  }
  return out;
}

struct NamedColor {
  const wchar_t* name;
  COLORREF value;
};
const NamedColor kColors[] = {
    {L"black", RGB(0, 0, 0)},       {L"silver", RGB(192, 192, 192)}, {L"gray", RGB(128, 128, 128)},
    {L"grey", RGB(128, 128, 128)},  {L"white", RGB(255, 255, 255)},  {L"maroon", RGB(128, 0, 0)},
    {L"red", RGB(255, 0, 0)},       {L"purple", RGB(128, 0, 128)},   {L"fuchsia", RGB(255, 0, 255)},
    {L"green", RGB(0, 128, 0)},     {L"lime", RGB(0, 255, 0)},       {L"olive", RGB(128, 128, 0)},
    {L"yellow", RGB(255, 255, 0)},  {L"navy", RGB(0, 0, 128)},       {L"blue", RGB(0, 0, 255)},
    {L"teal", RGB(0, 128, 128)},    {L"aqua", RGB(0, 255, 255)},     {L"orange", RGB(255, 165, 0)},
    {L"brown", RGB(165, 42, 42)},   {L"darkred", RGB(139, 0, 0)},    {L"darkblue", RGB(0, 0, 139)},
    {L"darkgreen", RGB(0, 100, 0)}, {L"pink", RGB(255, 192, 203)},   {L"gold", RGB(255, 215, 0)},
};

// "transparent" yields CLR_INVALID, which the background keeps as no color and the text color
// refuses.
bool ParseColor(const std::wstring& text, COLORREF& out) {
  std::wstring s = Lower(Trim(text));
  if (s.empty()) return false;
  if (s == L"transparent") {
    out = CLR_INVALID;
    return true;
  }
  for (const NamedColor& c : kColors)
    if (s == c.name) return out = c.value, true;
  if (s.compare(0, 4, L"rgb(") == 0) {
    int r, g, b;
    // A space in the format matches any run of white space, so "rgb(1,2,3)" and "rgb(1 , 2 , 3)"
    // both read; each part is clamped to 0..255.
    if (swscanf(s.c_str() + 4, L"%d , %d , %d", &r, &g, &b) != 3) return false;
    auto clamp = [](int v) { return static_cast<BYTE>(v < 0 ? 0 : v > 255 ? 255 : v); };
    out = RGB(clamp(r), clamp(g), clamp(b));
    return true;
  }
  // Hex digits are taken with or without '#', so "ff0000" reads like "#ff0000".
  std::wstring hex = s[0] == L'#' ? s.substr(1) : s;
  if (hex.size() != 3 && hex.size() != 6) return false;
  for (wchar_t c : hex)
    if (!std::iswxdigit(c)) return false;
  unsigned long v = std::wcstoul(hex.c_str(), nullptr, 16);
  // Each short digit is doubled by multiplying by 17: "#f80" gives 255, 136, 0.
  if (hex.size() == 3)
    out = RGB(((v >> 8) & 15) * 17, ((v >> 4) & 15) * 17, (v & 15) * 17);
  else
    out = RGB((v >> 16) & 255, (v >> 8) & 255, v & 255);
  return true;
}

// A number at the start of `s` (NaN and infinities are none); `end` after it.
bool ParseNumber(const std::wstring& s, double& out, const wchar_t*& end) {
  wchar_t* after = nullptr;
  out = std::wcstod(s.c_str(), &after);
  end = after;
  return after != s.c_str() && std::isfinite(out);
}

// A length in px: px, pt, em (of `em`), % (of `percentOf`), or a bare number as px.
bool ParseLength(const std::wstring& text, double em, double percentOf, double& out) {
  std::wstring s = Lower(Trim(text));
  double v;
  const wchar_t* end;
  if (!ParseNumber(s, v, end)) return false;
  std::wstring unit = Trim(end);
  if (unit.empty() || unit == L"px")
    out = v;
  else if (unit == L"pt")
    out = v * 96.0 / 72.0;
  else if (unit == L"em")
    out = v * em;
  else if (unit == L"%")
    out = v * percentOf / 100.0;
  else if (unit == L"in")
    out = v * 96.0;
  else
    return false;
  return true;
}

// Keywords map to fixed pixels, while smaller and larger scale the parent by 1.2: from 16 they
// give 13 and 19. A result of 0 means the value is no keyword.
int FontSizeKeyword(const std::wstring& s, int parent) {
  static const struct {
    const wchar_t* name;
    int px;
  } kSizes[] = {{L"xx-small", 9}, {L"x-small", 10}, {L"small", 13},   {L"medium", 16},
                {L"large", 18},   {L"x-large", 24}, {L"xx-large", 32}};
  for (const auto& k : kSizes)
    if (s == k.name) return k.px;
  if (s == L"smaller") return RoundPixels(parent / 1.2);
  if (s == L"larger") return RoundPixels(parent * 1.2);
  return 0;
}

// The first face of a list; the generic fixed-pitch names are the fixed-pitch face.
std::wstring FirstFamily(const std::wstring& list) {
  // Quotes are stripped by dropping the first and last character, so "'Arial'" gives Arial.
  std::wstring first = Trim(list.substr(0, list.find(L',')));
  if (first.size() >= 2 && (first[0] == L'"' || first[0] == L'\'')) first = first.substr(1, first.size() - 2);
  const std::wstring lower = Lower(first);
  return lower == L"monospace" || lower == L"courier" ? kFixedPitchFamily : first;
}

// Takes one to four values in the shorthand's order: top, right, bottom, left. "4px 8px" gives top
// and bottom 4, right and left 8. auto counts as 0, and a percentage comes out 0 because it is
// taken of 0. If any value fails to read, or there are none or more than four, the margins stay as
// they were.
void SetMargins(Style& style, const std::wstring& value) {
  std::vector<std::wstring> w = Words(value);
  double v[4];
  for (std::size_t i = 0; i < w.size() && i < 4; ++i) {
    if (Lower(w[i]) == L"auto")
      v[i] = 0;
    else if (!ParseLength(w[i], style.size, 0, v[i]))
      return;
  }
  int m[4];
  switch (w.size()) {
    case 1:
      m[0] = m[1] = m[2] = m[3] = RoundPixels(v[0]);
      break;
    case 2:
      m[0] = m[2] = RoundPixels(v[0]), m[1] = m[3] = RoundPixels(v[1]);
      break;
    case 3:
      m[0] = RoundPixels(v[0]), m[1] = m[3] = RoundPixels(v[1]), m[2] = RoundPixels(v[2]);
      break;
    case 4:
      for (int i = 0; i < 4; ++i) m[i] = RoundPixels(v[i]);
      break;
    default:
      return;
  }
  for (int i = 0; i < 4; ++i) style.margin[i] = m[i];
}

// Sets `out` to what the keyword names, when it names anything.
template <class T>
void Keyword(const std::wstring& value, std::initializer_list<std::pair<const wchar_t*, T>> names, T& out) {
  for (const auto& [name, meaning] : names)
    if (value == name) out = meaning;
}

void Apply(Style& style, const Style& parent, const CssDeclaration& d) {
  // The value is trimmed and lower-cased here; font-family reads d.value instead, so face names
  // keep their case.
  const std::wstring value = Lower(Trim(d.value));
  double px;
  if (d.property == "color") {
    COLORREF c;
    // A transparent text color is refused, so the inherited color stays.
    if (ParseColor(value, c) && c != CLR_INVALID) style.color = c;
  } else if (d.property == "background-color" || d.property == "background") {
    COLORREF c;
    std::vector<std::wstring> w = Words(value);
    // Only the first word of the shorthand is tried as a color: "red url(a.png)" sets red, but
    // "url(a.png) red" sets nothing.
    if (!w.empty() && ParseColor(w[0], c)) style.background = c;
  } else if (d.property == "text-decoration") {
    // "none" clears both first, so "none underline" ends with only the underline.
    if (value.find(L"none") != std::wstring::npos) style.underline = style.strike = false;
    if (value.find(L"underline") != std::wstring::npos) style.underline = true;
    if (value.find(L"line-through") != std::wstring::npos) style.strike = true;
  } else if (d.property == "font-family") {
    const std::wstring first = FirstFamily(d.value);
    if (!first.empty()) style.family = first;
  } else if (d.property == "font-size") {
    int k = FontSizeKeyword(value, parent.size);
    if (k)
      style.size = k;
    else if (ParseLength(value, parent.size, parent.size, px) && px > 0)
      style.size = RoundPixels(std::min(px, static_cast<double>(kLargestFont)));
  } else if (d.property == "font-weight") {
    // "bold", "bolder" and numbers from 600 up set bold; "normal", "lighter" and smaller numbers
    // clear it, since wcstol reads no number from a word and gives 0.
    style.bold = value == L"bold" || value == L"bolder" || std::wcstol(value.c_str(), nullptr, 10) >= 600;
  } else if (d.property == "font-style") {
    // Any other value, "normal" included, clears italic.
    style.italic = value == L"italic" || value == L"oblique";
  } else if (d.property == "line-height") {
    double n;
    const wchar_t* end;
    // "normal" clears both, which leaves the font's own height. A bare number is kept as a factor
    // of the final size, so 1.5 at 16 px gives 24. A length is fixed pixels, with em and % taken
    // of this element's size.
    if (value == L"normal")
      style.lineHeight = 0, style.lineFactor = 0;
    else if (ParseNumber(value, n, end) && Trim(end).empty() && n > 0)
      style.lineHeight = 0, style.lineFactor = n;
    else if (ParseLength(value, style.size, style.size, px) && px > 0)
      style.lineHeight = RoundPixels(px), style.lineFactor = 0;
  } else if (d.property == "text-align") {
    // justify has no layout of its own here and is laid out as left.
    Keyword(value,
            {{L"left", Align::Left}, {L"center", Align::Center}, {L"right", Align::Right}, {L"justify", Align::Left}},
            style.align);
  } else if (d.property == "margin") {
    SetMargins(style, value);
  } else if (d.property.compare(0, 7, "margin-") == 0) {
    // A percentage gives 0, since it is taken of 0; a margin- name not listed here has no effect.
    static const char* const kSides[] = {"margin-top", "margin-right", "margin-bottom", "margin-left"};
    for (int i = 0; i < 4; ++i)
      if (d.property == kSides[i] && ParseLength(value, style.size, 0, px)) style.margin[i] = RoundPixels(px);
  } else if (d.property == "width" || d.property == "height") {
    // Lengths only: a percentage has nothing here to be taken of.
    if (value.find(L'%') == std::wstring::npos && ParseLength(value, style.size, 0, px) && px > 0)
      (d.property == "width" ? style.width : style.height) = RoundPixels(px);
  } else if (d.property == "display") {
    Keyword(value, {{L"none", Display::None}, {L"block", Display::Block}, {L"inline", Display::Inline}}, style.display);
  } else if (d.property == "white-space") {
    Keyword(value, {{L"normal", WhiteSpace::Normal}, {L"pre", WhiteSpace::Pre}, {L"nowrap", WhiteSpace::NoWrap}},
            style.whiteSpace);
  }
  // border, overflow and the rest: accepted, without effect.
}

// Starts from the parent's style and resets what does not pass to children: background, margins,
// padding, width, height and display. Color, font, decoration, alignment, white-space and line
// height carry over.
Style Inherit(const Style& parent) {
  Style s = parent;
  s.background = CLR_INVALID;
  for (int& m : s.margin) m = 0;
  s.paddingLeft = 0;
  s.width = s.height = 0;
  s.display = Display::Inline;
  return s;
}

// Ems are taken of the size as it stands, so h1's 0.67 applies after its size is doubled: 32 px
// gives a margin of 21.
void SetVertical(Style& s, double em) { s.margin[0] = s.margin[2] = RoundPixels(em * s.size); }

// Later lines override earlier ones. A th ends up as a Cell with center alignment, and headings
// scale the inherited size.
void Defaults(const HtmlNode& n, Style& s) {
  const std::string& t = n.tag;
  static const char* const kBlocks[] = {"html", "body", "div", "p",  "h1",      "h2",         "h3",  "h4",
                                        "h5",   "h6",   "ul",  "ol", "center",  "blockquote", "pre", "form",
                                        "hr",   "dl",   "dt",  "dd", "address", "caption", "xmp", "listing"};
  for (const char* b : kBlocks)
    if (t == b) s.display = Display::Block;
  static const char* const kHidden[] = {"head",     "script", "style",  "title",  "meta",     "link",
                                        "noscript", "object", "noframes", "select", "textarea", "template"};
  for (const char* h : kHidden)
    if (t == h) s.display = Display::None;
  if (t == "li") s.display = Display::ListItem;
  if (t == "table") s.display = Display::Table;
  if (t == "tr") s.display = Display::Row;
  if (t == "td" || t == "th") s.display = Display::Cell;
  if (t == "body") s.margin[0] = s.margin[1] = s.margin[2] = s.margin[3] = 8;
  if (t == "b" || t == "strong" || t == "th") s.bold = true;
  if (t == "i" || t == "em" || t == "cite") s.italic = true;
  if (t == "u") s.underline = true;
  if (t == "s" || t == "strike") s.strike = true;
  if (t == "center") s.align = Align::Center;
  if (t == "pre" || t == "xmp" || t == "listing") s.whiteSpace = WhiteSpace::Pre, SetVertical(s, 1.0);
  if (t == "nobr") s.whiteSpace = WhiteSpace::NoWrap;
  static const char* const kFixed[] = {"pre", "xmp", "listing", "tt", "code", "kbd", "samp"};
  for (const char* f : kFixed)
    if (t == f) s.family = kFixedPitchFamily;
  if (t == "th") s.align = Align::Center;
  if (t == "a" && n.Attribute("href")) s.color = RGB(0, 0, 255), s.underline = true;
  if (t == "h1") s.size = RoundPixels(s.size * 2.0), s.bold = true, SetVertical(s, 0.67);
  if (t == "h2") s.size = RoundPixels(s.size * 1.5), s.bold = true, SetVertical(s, 0.83);
  if (t == "h3") s.size = RoundPixels(s.size * 1.17), s.bold = true, SetVertical(s, 1.0);
  if (t == "p" || t == "blockquote" || t == "dl") SetVertical(s, 1.0);
  // A list nested in an LI, UL or OL gets no vertical margin, since Inherit reset it to 0.
  if ((t == "ul" || t == "ol") && !(n.parent && (n.parent->Is("li") || n.parent->Is("ul") || n.parent->Is("ol"))))
    SetVertical(s, 1.0);
  if (t == "ul" || t == "ol") s.paddingLeft = 40;
  if (t == "blockquote" || t == "dd") s.margin[3] = 40;
}

COLORREF AttributeColor(const std::wstring* value, COLORREF fallback) {
  COLORREF c;
  return value && ParseColor(*value, c) ? c : fallback;
}

// Runs after Defaults and before any style sheet rule, so CSS overrides what these attributes set.
void Attributes(const HtmlNode& n, Style& s) {
  if (n.Is("body")) {
    s.background = AttributeColor(n.Attribute("bgcolor"), s.background);
    s.color = AttributeColor(n.Attribute("text"), s.color);
    double px;
    // Margins here are lengths in pixels only: ems count as 0, and so do percentages.
    if (const auto* v = n.Attribute("leftmargin"); v && ParseLength(*v, 0, 0, px)) s.margin[3] = RoundPixels(px);
    if (const auto* v = n.Attribute("topmargin"); v && ParseLength(*v, 0, 0, px)) s.margin[0] = RoundPixels(px);
  }
  if (n.Is("td") || n.Is("th") || n.Is("tr") || n.Is("table"))
    s.background = AttributeColor(n.Attribute("bgcolor"), s.background);
  if ((n.Is("td") || n.Is("th")) && n.Attribute("nowrap")) s.whiteSpace = WhiteSpace::NoWrap;
  if (n.Is("font")) {
    s.color = AttributeColor(n.Attribute("color"), s.color);
    if (const auto* face = n.Attribute("face"); face && !FirstFamily(*face).empty()) s.family = FirstFamily(*face);
    if (const auto* size = n.Attribute("size"); size && !size->empty()) {
      // FONT sizes 1 to 7 map to these pixel sizes. A leading sign makes the size relative to 3,
      // so "+1" gives 4 (18 px) and "-5" clamps to 1 (10 px). Clamping to ±100 first keeps the
      // addition in range, and text with no number reads as 0 and gives 10 px.
      static const int kPx[] = {10, 13, 16, 18, 24, 32, 48};
      long long v = std::clamp(std::wcstoll(size->c_str(), nullptr, 10), -100LL, 100LL);
      if ((*size)[0] == L'+' || (*size)[0] == L'-') v += 3;
      s.size = kPx[std::clamp(v, 1LL, 7LL) - 1];
    }
  }
  // align only counts on elements that are not inline; values other than these three are ignored.
  if (const auto* align = n.Attribute("align"); align && s.display != Display::Inline) {
    std::wstring a = Lower(*align);
    if (a == L"center") s.align = Align::Center;
    if (a == L"right") s.align = Align::Right;
    if (a == L"left") s.align = Align::Left;
  }
}

// Only lower-case letters count, since selectors are lower-cased before parsing; any character
// from 0x80 up counts as part of a name.
bool IsNameCharacter(wchar_t c) {
  return (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') || c == L'-' || c == L'_' || c >= 0x80;
}

// One element's part of a selector ("td.hl#x:hover"); false for what the view does not
// understand (attribute selectors, child and sibling combinators, other pseudo-classes),
// whose rule is then left out.
// `counts`: ids, then classes and pseudo-classes, then element names.
bool ParseCompound(const std::wstring& text, CssSelector& out, int counts[3]) {
  std::size_t i = 0;
  auto name = [&] {
    const std::size_t b = i;
    while (i < text.size() && IsNameCharacter(text[i])) ++i;
    return text.substr(b, i - b);
  };
  // '*' matches any element and adds nothing to the counts.
  if (i < text.size() && text[i] == L'*') {
    ++i;
  } else if (i < text.size() && IsNameCharacter(text[i])) {
    out.element = Narrow(name());
    ++counts[2];
  }
  // Each further piece is one marker character followed by a name: "a:hover" gives element a and
  // hover, with counts 0, 1, 1. A second id ends in the final branch and is refused.
  while (i < text.size()) {
    const wchar_t kind = text[i++];
    const std::wstring n = name();
    if (n.empty()) return false;
    if (kind == L'#' && out.id.empty()) {
      out.id = n;
      ++counts[0];
    } else if (kind == L'.') {
      out.classes.push_back(n);
      ++counts[1];
    } else if (kind == L':' && (n == L"link" || n == L"visited")) {
      out.link = true;
      ++counts[1];
    } else if (kind == L':' && n == L"hover") {
      out.hover = true;
      ++counts[1];
    } else {
      return false;
    }
  }
  return true;
}

// A selector of elements each inside the one before ("table td b"), in lower case.
bool ParseSelector(const std::wstring& text, CssRule& rule) {
  int counts[3] = {0, 0, 0};
  // A combinator standing alone, as in "ul > li", becomes a part with no name and is refused.
  for (const std::wstring& part : Words(text)) {
    rule.chain.emplace_back();
    if (!ParseCompound(part, rule.chain.back(), counts)) return false;
  }
  // An empty selector, such as the one after a trailing comma, makes no rule.
  if (rule.chain.empty()) return false;
  // Each count as one digit of a number in base 100: no number of classes outweighs an id.
  rule.specificity = 0;
  // "#nav a.x" counts 1, 1, 1, which gives a specificity of 10101.
  for (int count : counts) rule.specificity = rule.specificity * 100 + std::min(count, 99);
  for (std::size_t i = 0; i + 1 < rule.chain.size(); ++i)
    if (rule.chain[i].hover) return false;  // only the element the pointer is on is hovered
  return true;
}

wchar_t Folded(wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); }

// Only a is folded; b comes from a selector that is already lower case.
bool SameName(const wchar_t* a, std::size_t length, const std::wstring& b) {
  if (length != b.size()) return false;
  for (std::size_t i = 0; i < length; ++i)
    if (Folded(a[i]) != b[i]) return false;
  return true;
}

// Whether a class attribute's list of blank-separated names holds `name`.
bool HasClass(const std::wstring& list, const std::wstring& name) {
  std::size_t i = 0;
  while (i < list.size()) {
    while (i < list.size() && std::iswspace(list[i])) ++i;
    const std::size_t b = i;
    while (i < list.size() && !std::iswspace(list[i])) ++i;
    if (i > b && SameName(list.c_str() + b, i - b, name)) return true;
  }
  return false;
}

// hover holds only for the element itself; Matches passes false for ancestors.
bool Matches(const CssSelector& s, const HtmlNode& node, bool hover) {
  if (!s.element.empty() && s.element != node.tag) return false;
  if (!s.id.empty()) {
    const std::wstring* id = node.Attribute("id");
    if (!id || !SameName(id->c_str(), id->size(), s.id)) return false;
  }
  if (!s.classes.empty()) {
    // An element without a class attribute matches no class selector.
    const std::wstring* list = node.Attribute("class");
    if (!list) return false;
    for (const std::wstring& name : s.classes)
      if (!HasClass(*list, name)) return false;
  }
  // :link and :visited both match every A that has an href.
  if (s.link && !(node.Is("a") && node.Attribute("href"))) return false;
  return !s.hover || hover;
}

// The element matches the last part; each part before, an ancestor of the one matched
// after it (the nearest such ancestor leaves the most room for the parts still to come).
bool Matches(const CssRule& rule, const HtmlNode& node, bool hover) {
  if (!Matches(rule.chain.back(), node, hover)) return false;
  const HtmlNode* at = node.parent;
  // Walks the parts from the second-last down, each matched on an ancestor above where the part
  // after it was found. For "table td b" on a B, td is sought from B's parent upward, then table
  // from above that td.
  for (std::size_t i = rule.chain.size() - 1; i-- > 0;) {
    while (at && !Matches(rule.chain[i], *at, false)) at = at->parent;
    if (!at) return false;
    at = at->parent;
  }
  return true;
}

}  // namespace

// NaN gives 0. Values are clamped to plus or minus kLongest before rounding, so the conversion to
// int cannot overflow. Rounding follows the current mode, which is to nearest-even by default, so
// 2.5 gives 2.
int RoundPixels(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::nearbyint(std::clamp(value, -double(kLongest), double(kLongest))));
}

// Fixed pixels come first, then a factor of the element's size, and otherwise the font's own
// height.
int Style::LineHeight(int fontHeight) const {
  if (lineHeight > 0) return lineHeight;
  if (lineFactor > 0) return RoundPixels(lineFactor * size);
  return fontHeight;
}

// Splits at semicolons and then at the first colon. Items without a colon, or with an empty name
// or value, are dropped. "!important" is found whatever its case, and anything after it is dropped
// too.
std::vector<CssDeclaration> ParseDeclarations(const std::wstring& text) {
  std::vector<CssDeclaration> out;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find(L';', i);
    if (end == std::wstring::npos) end = text.size();
    std::wstring item = text.substr(i, end - i);
    i = end + 1;
    std::size_t colon = item.find(L':');
    if (colon == std::wstring::npos) continue;
    // The property name is lower-cased by Narrow, so Apply compares it exactly.
    std::string property = Narrow(Trim(item.substr(0, colon)));
    std::wstring value = Trim(item.substr(colon + 1));
    std::size_t important = Lower(value).find(L"!important");
    if (important != std::wstring::npos) value = Trim(value.substr(0, important));
    if (!property.empty() && !value.empty()) out.push_back({property, value, important != std::wstring::npos});
  }
  return out;
}

void ParseStyleSheet(const std::wstring& source, std::vector<CssRule>& rules) {
  // Comments and the old hiding of style text from browsers go first.
  std::wstring text;
  // An unclosed comment ends the text there. The <!-- and --> markers are dropped, but what lies
  // between them is kept.
  for (std::size_t i = 0; i < source.size(); ++i) {
    if (source.compare(i, 2, L"/*") == 0) {
      std::size_t end = source.find(L"*/", i + 2);
      if (end == std::wstring::npos) break;
      i = end + 1;
    } else if (source.compare(i, 4, L"<!--") == 0) {
      i += 3;
    } else if (source.compare(i, 3, L"-->") == 0) {
      i += 2;
    } else {
      text += source[i];
    }
  }
  std::size_t i = 0;
  while (i < text.size()) {
    // Stray closing braces are skipped along with blanks.
    i = text.find_first_not_of(L" \t\r\n\f}", i);
    if (i == std::wstring::npos) break;
    std::size_t open = text.find(L'{', i);
    if (text[i] == L'@') {  // at-rules and what they hold are not for the view
      const std::size_t semicolon = text.find(L';', i);
      // A statement such as @import ends at its semicolon when that comes before any brace. A
      // block such as @media is skipped whole, nested blocks included, by counting braces.
      if (semicolon < open) {
        i = semicolon + 1;
        continue;
      }
      int depth = 0;
      for (i = open; i < text.size(); ++i) {
        depth += text[i] == L'{' ? 1 : text[i] == L'}' ? -1 : 0;
        if (depth == 0) break;
      }
      ++i;
      continue;
    }
    // A selector with no block after it ends the sheet.
    if (open == std::wstring::npos) break;
    std::size_t close = text.find(L'}', open);
    // An unclosed block runs to the end of the text.
    if (close == std::wstring::npos) close = text.size();
    const std::wstring selectors = text.substr(i, open - i);
    const auto declarations = ParseDeclarations(text.substr(open + 1, close - open - 1));
    i = close + 1;
    std::size_t s = 0;
    // The bound includes size, so the selector after the last comma is tried too. "h1, h2" gives
    // two rules, each with its own copy of the declarations. A selector that is not understood
    // drops only its own rule.
    while (s <= selectors.size()) {
      std::size_t comma = selectors.find(L',', s);
      if (comma == std::wstring::npos) comma = selectors.size();
      CssRule rule;
      const bool understood = ParseSelector(Lower(Trim(selectors.substr(s, comma - s))), rule);
      s = comma + 1;
      if (!understood) continue;
      rule.declarations = declarations;
      rules.push_back(std::move(rule));
    }
  }
}

Style ComputeStyle(const HtmlNode& node, const Style& parent, const std::vector<CssRule>& rules, bool hover) {
  Style s = Inherit(parent);
  Defaults(node, s);
  Attributes(node, s);
  std::vector<const CssRule*> matched;
  for (const CssRule& rule : rules)
    if (Matches(rule, node, hover)) matched.push_back(&rule);
  // stable_sort keeps sheet order among equal specificities, so of two such rules the later one's
  // declarations come later and win.
  std::stable_sort(matched.begin(), matched.end(),
                   [](const CssRule* a, const CssRule* b) { return a->specificity < b->specificity; });
  std::vector<CssDeclaration> own;
  if (const std::wstring* attribute = node.Attribute("style")) own = ParseDeclarations(*attribute);
  std::vector<const CssDeclaration*> declarations;
  // Two passes, normal then important, each taking rule declarations before the style attribute's;
  // Apply lets each later declaration overwrite the earlier ones.
  for (const bool important : {false, true}) {
    for (const CssRule* rule : matched)
      for (const CssDeclaration& d : rule->declarations)
        if (d.important == important) declarations.push_back(&d);
    for (const CssDeclaration& d : own)
      if (d.important == important) declarations.push_back(&d);
  }
  // A relative line height is taken of the element's final font size.
  const CssDeclaration* lineHeight = nullptr;
  for (const CssDeclaration* d : declarations) {
    // Only the last line-height is kept, which is the one that would have won.
    if (d->property == "line-height")
      lineHeight = d;
    else
      Apply(s, parent, *d);
  }
  // Sizes from keywords, FONT and the heading defaults skip Apply's cap, so this clamp bounds
  // every source.
  s.size = std::clamp(s.size, kSmallestFont, kLargestFont);
  if (lineHeight) Apply(s, parent, *lineHeight);
  return s;
}

}  // namespace albrix

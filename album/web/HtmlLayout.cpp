#include "HtmlLayout.h"

#include <algorithm>
#include <climits>
#include <cwctype>
#include <optional>
#include <unordered_map>

namespace albrix {

namespace {

constexpr int kUnbounded = 1 << 24;
// Page coordinates stay within this either way, whatever a page adds up.
constexpr int kFarthest = 1 << 30;

int Clamped(long long value) { return static_cast<int>(std::clamp<long long>(value, -kFarthest, kFarthest)); }
int Plus(int a, long long b) { return Clamped(a + b); }

bool IsCjk(wchar_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Punctuation that never starts a line: it stays with what goes before.
bool NoBreakBefore(wchar_t c) {
  return std::wcschr(L"，。、；：？！）》」』】〉”’．,.;:?!)]}", c) != nullptr && c != 0;
}

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\f'; }

// Calls each(from, length, blank) for every piece of text a line may break after: a run of
// blanks, a CJK character with the punctuation that follows it, or a word.
template <class F>
void Pieces(const std::wstring& text, F each) {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t b = i;
    if (IsBlank(text[i])) {
      while (i < text.size() && IsBlank(text[i])) ++i;
      each(b, i - b, true);
      continue;
    }
    if (IsCjk(text[i])) {
      ++i;
      while (i < text.size() && NoBreakBefore(text[i])) ++i;
    } else {
      while (i < text.size() && !IsBlank(text[i]) && (!IsCjk(text[i]) || NoBreakBefore(text[i]))) ++i;
    }
    each(b, i - b, false);
  }
}

// Preformatted text: each(text) for what stands on a line, end() where a line ends. A tab
// goes on to the next multiple of eight columns, counted in `column` (the characters of the
// line so far, which the caller keeps from one text to the next).
template <class Each, class End>
void PreLines(const std::wstring& text, std::size_t& column, Each each, End end) {
  std::wstring line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c == L'\r' || c == L'\n') {
      if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
      if (!line.empty()) each(line);
      line.clear();
      column = 0;
      end();
    } else if (c == L'\t') {
      const std::size_t blanks = 8 - column % 8;
      line.append(blanks, L' ');
      column += blanks;
    } else {
      line += c;
      ++column;
    }
  }
  if (!line.empty()) each(line);
}

// What an element is to the lines of the block it is in.
enum class Part { Hidden, Break, Image, Inline, Block };

// A picture or an inline frame: its box stands for it, inline or as a block.
bool IsBox(const HtmlNode& node) { return node.Is("img") || node.Is("iframe"); }

Part PartOf(const HtmlNode& node, const Style& style) {
  if (style.display == Display::None) return Part::Hidden;
  if (style.display != Display::Inline && style.display != Display::Cell && style.display != Display::Row)
    return Part::Block;
  return node.Is("br") ? Part::Break : IsBox(node) ? Part::Image : Part::Inline;
}

constexpr int kNothing = INT_MIN / 4;

// How far right a box's content reaches from the box's left edge when laid out at no width
// (every piece, or every character of a wider piece, a line of its own) and at unbounded
// width (lines end only where they must): the narrowest and widest the box can be. kNothing
// while it places nothing.
struct Extent {
  int least = kNothing;
  int most = kNothing;
  void Take(int narrowest, int widest) {
    least = std::max(least, narrowest);
    most = std::max(most, widest);
  }
  void Take(const Extent& inner, int dx) {
    if (inner.least != kNothing) Take(inner.least + dx, inner.most + dx);
  }
};

// The line boxes of one block measured as Lines places them at both extremes of width: at
// no width each line holds what lies between two places a line may end, at unbounded width
// lines end only where they must.
class LineExtent {
 public:
  explicit LineExtent(int x) : x_(x) {}
  int X() const { return x_; }
  // A piece `width` wide; whether a line may end before it and after it.
  void Add(int width, bool breaksBefore, bool breaksAfter) {
    run_ = !open_ || breaksAfter_ || breaksBefore ? width : Clamped(static_cast<long long>(run_) + blank_ + width);
    used_ = Clamped(static_cast<long long>(used_) + blank_ + width);
    blank_ = 0;
    afterBlank_ = false;
    open_ = true;
    breaksAfter_ = breaksAfter;
    extent.Take(Plus(x_, run_), kNothing);
  }
  // Blanks count between pieces only, once for a run of them.
  void Blank(int width, bool breaksAfter) {
    if (open_ && !afterBlank_) blank_ = width, afterBlank_ = true, breaksAfter_ = breaksAfter;
  }
  void Break() {
    extent.Take(open_ ? kNothing : x_, Plus(x_, used_));
    Reset();
  }
  void Flush() {
    if (open_) extent.Take(kNothing, Plus(x_, used_));
    Reset();
  }
  Extent extent;
  std::size_t preColumn = 0;  // of preformatted text, on the line so far

 private:
  void Reset() { used_ = blank_ = run_ = 0, afterBlank_ = open_ = breaksAfter_ = false, preColumn = 0; }
  int x_;
  int used_ = 0;
  int blank_ = 0;
  int run_ = 0;  // since the last place the line may end
  bool afterBlank_ = false;
  bool open_ = false;
  bool breaksAfter_ = false;
};

// What the text of an inline element takes from it and from the link it sits in.
struct Paint {
  Style style;
  std::optional<Style> hover;  // inside a link: the style while the link is hovered
  const HtmlNode* link = nullptr;
};

struct Item {
  std::wstring text;  // empty for a box
  bool blank = false;
  bool wraps = true;  // the white-space of its text lets lines end around it
  int width = 0;
  int ascent = 0;
  int descent = 0;
  int lineHeight = 0;
  int font = 0;
  int hoverFont = 0;
  COLORREF color = 0;
  COLORREF hoverColor = 0;
  COLORREF background = CLR_INVALID;
  const HtmlNode* link = nullptr;
  const HtmlNode* box = nullptr;
  bool boxGiven = false;

  // A line may end after a blank, around a box, and around a CJK character; never inside
  // text that does not wrap.
  bool BreaksBefore() const { return wraps && (box || (!text.empty() && IsCjk(text[0]))); }
  bool BreaksAfter() const { return wraps && (blank || BreaksBefore()); }
};

class Layouter;

// A whole number attribute, from 0 to kLongest; `fallback` when it is missing or not a number.
int Attribute(const HtmlNode& node, const char* name, int fallback);

// The line boxes of one block: items are placed until the next does not fit.
class Lines {
 public:
  Lines(Layouter& layouter, int x, int width, int y, const Style& block);
  void Add(Item item);
  void Break() { Finish(true); }
  bool Empty() const { return items_.empty(); }
  int Flush() {
    Finish(false);
    return y_;
  }
  int Y() const { return y_; }
  void Restart(int y) { y_ = y; }
  std::size_t preColumn = 0;  // of preformatted text, on the line so far

 private:
  void Finish(bool forced);
  void Push(Item item);
  void Wrap(Item& next);
  void SplitLong(Item item);

  Layouter& layouter_;
  int x_, width_, y_;
  Align align_;
  int strutAscent_, strutDescent_;
  std::vector<Item> items_;
  int used_ = 0;
  std::size_t lastBreak_ = 0;  // the last item before which the line may end; 0: none
};

class Layouter {
 public:
  Layouter(const std::vector<CssRule>& rules, FontCache& fonts, const NaturalSizes& natural, PageLayout& out,
           const std::atomic<bool>* abandoned)
      : rules_(rules), fonts_(fonts), natural_(natural), out_(out), abandoned_(abandoned) {}

  // Lays out a block's content at (x, y) in `width`; returns the bottom of its content.
  int Block(const HtmlNode& node, const Paint& paint, int x, int width, int y);
  FontCache& Fonts() { return fonts_; }
  PageLayout& Out() { return out_; }

 private:
  struct Flow {
    Lines lines;
    int pendingMargin = 0;
  };
  struct Cell {
    const HtmlNode* node;
    Paint paint;
  };
  struct Row {
    Paint paint;
    std::vector<Cell> cells;
  };
  struct Grid {
    int spacing, padding, border;
    std::vector<Row> rows;
    std::size_t columns = 0;
    int Frame() const {
      const long long n = static_cast<long long>(columns);
      return static_cast<int>(std::min<long long>(2LL * border + spacing * (n + 1) + 2LL * padding * n, kUnbounded));
    }
  };
  void Children(const HtmlNode& node, const Paint& paint, Flow& flow, int x, int width);
  void Text(const std::wstring& text, const Paint& paint, Lines& lines);
  int PlaceBox(const HtmlNode& node, const Paint& paint, int x, int y);
  Item Image(const HtmlNode& node, const Paint& paint);
  int Child(const HtmlNode& node, const Paint& paint, int x, int width, int y, int counter);
  int ListItem(const HtmlNode& node, const Paint& paint, int x, int width, int y, int counter);
  int Table(const HtmlNode& node, const Paint& paint, int x, int width, int y);
  Grid MakeGrid(const HtmlNode& table, const Paint& paint);
  std::vector<int> Columns(const Grid& grid, int available, bool specified, int percentOf);
  // Extents are measured once per box and kept for the whole layout.
  const Extent& BlockExtent(const HtmlNode& node, const Paint& paint);
  const Extent& TableExtent(const HtmlNode& node, const Paint& paint);
  void FlowExtent(const HtmlNode& node, const Paint& paint, LineExtent& lines);
  void TextExtent(const std::wstring& text, const Paint& paint, LineExtent& lines);
  void Shift(std::size_t runsFrom, std::size_t runsTo, std::size_t fillsFrom, std::size_t fillsTo, int dy);
  void Frame(const RECT& r, int width, COLORREF colour);
  Paint Enter(const HtmlNode& node, const Paint& parent);
  // `given`: the page sets both sides, whatever picture comes.
  SIZE BoxSize(const HtmlNode& node, const Style& style, bool& given) const;
  // Every element and piece of text asks: an abandoned layout ends within one of them.
  void GoOn() const {
    if (abandoned_ && abandoned_->load(std::memory_order_relaxed)) throw LayoutAbandoned{};
  }
  Item Make(const Paint& paint) {
    Item item;
    item.font = fonts_.Get(paint.style);
    item.hoverFont = paint.hover ? fonts_.Get(*paint.hover) : item.font;
    item.color = paint.style.color;
    item.hoverColor = paint.hover ? paint.hover->color : item.color;
    item.background = paint.style.background;
    item.link = paint.link;
    item.ascent = fonts_.Ascent(item.font);
    item.descent = fonts_.Descent(item.font);
    item.lineHeight = paint.style.LineHeight(fonts_.Height(item.font));
    return item;
  }

  const std::vector<CssRule>& rules_;
  FontCache& fonts_;
  const NaturalSizes& natural_;
  PageLayout& out_;
  const std::atomic<bool>* abandoned_;
  std::unordered_map<const HtmlNode*, Extent> extents_;
};

Lines::Lines(Layouter& layouter, int x, int width, int y, const Style& block)
    : layouter_(layouter), x_(x), width_(std::max(width, 0)), y_(y), align_(block.align) {
  FontCache& fonts = layouter.Fonts();
  int font = fonts.Get(block);
  int height = fonts.Height(font);
  int lineHeight = block.LineHeight(height);
  int half = (lineHeight - height) >= 0 ? (lineHeight - height) / 2 : -((height - lineHeight + 1) / 2);
  strutAscent_ = half + fonts.Ascent(font);
  strutDescent_ = lineHeight - strutAscent_;
}

void Lines::Add(Item item) {
  if (item.blank) {
    if (items_.empty() || items_.back().blank) return;
    return Push(std::move(item));
  }
  if (used_ + item.width > width_ && !items_.empty()) Wrap(item);
  if (items_.empty() && item.width > width_ && item.wraps && item.text.size() > 1) return SplitLong(std::move(item));
  Push(std::move(item));
}

void Lines::Push(Item item) {
  if (!items_.empty() && (items_.back().BreaksAfter() || item.BreaksBefore())) lastBreak_ = items_.size();
  used_ = Clamped(static_cast<long long>(used_) + item.width);
  items_.push_back(std::move(item));
}

// The line ends at the last place it may before `next`; what stands after that place goes on
// to the next line. Where it may end nowhere, it goes on past its width.
void Lines::Wrap(Item& next) {
  const std::size_t at = items_.back().BreaksAfter() || next.BreaksBefore() ? items_.size() : lastBreak_;
  if (at == 0) return;
  std::vector<Item> carried(std::make_move_iterator(items_.begin() + static_cast<std::ptrdiff_t>(at)),
                            std::make_move_iterator(items_.end()));
  items_.resize(at);
  for (const Item& item : carried) used_ -= item.width;
  Finish(false);
  for (Item& item : carried) Add(std::move(item));
}

// A word wider than the line goes in pieces that fit.
void Lines::SplitLong(Item item) {
  FontCache& fonts = layouter_.Fonts();
  const std::wstring text = std::move(item.text);
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t n = 1;
    int width = fonts.Width(item.font, text.c_str() + from, 1);
    while (from + n < text.size()) {
      int wider = width + fonts.Width(item.font, text.c_str() + from + n, 1);
      if (wider > width_ - used_) break;
      width = wider;
      ++n;
    }
    Item piece = item;
    piece.text.assign(text, from, n);
    piece.width = width;
    from += n;
    Push(std::move(piece));
    if (from < text.size()) Finish(false);
  }
}

void Lines::Finish(bool forced) {
  while (!items_.empty() && items_.back().blank) {
    used_ -= items_.back().width;
    items_.pop_back();
  }
  if (items_.empty() && !forced) {
    used_ = 0;
    lastBreak_ = preColumn = 0;
    return;
  }
  int ascent = strutAscent_, descent = strutDescent_;
  for (const Item& item : items_) {
    int height = item.ascent + item.descent;
    int half = (item.lineHeight - height) >= 0 ? (item.lineHeight - height) / 2 : -((height - item.lineHeight + 1) / 2);
    ascent = std::max(ascent, half + item.ascent);
    descent = std::max(descent, item.lineHeight - half - item.ascent);
  }
  const int lineHeight = ascent + descent;
  int x = x_;
  if (align_ == Align::Center) x += (width_ - used_) / 2;
  if (align_ == Align::Right) x += width_ - used_;
  std::vector<TextRun>& runs = layouter_.Out().runs;
  const std::size_t first = runs.size();  // runs of this line join only each other
  for (Item& item : items_) {
    bool joins = runs.size() > first && runs.back().font == item.font && runs.back().hoverFont == item.hoverFont &&
                 runs.back().color == item.color && runs.back().hoverColor == item.hoverColor &&
                 runs.back().background == item.background && runs.back().link == item.link && !item.text.empty() &&
                 !runs.back().text.empty();
    if (joins) {
      runs.back().text += item.text;
      runs.back().width += item.width;
    } else {
      TextRun run;
      run.x = x;
      run.baseline = Plus(y_, ascent);
      run.width = item.width;
      run.lineTop = y_;
      run.lineHeight = lineHeight;
      run.font = item.font;
      run.hoverFont = item.hoverFont;
      run.color = item.color;
      run.hoverColor = item.hoverColor;
      run.background = item.background;
      run.text = std::move(item.text);
      run.link = item.link;
      run.box = item.box;
      run.boxHeight = item.box ? item.ascent : 0;
      run.boxGiven = item.boxGiven;
      runs.push_back(std::move(run));
    }
    x = Plus(x, item.width);
  }
  y_ = Plus(y_, lineHeight);
  items_.clear();
  used_ = 0;
  lastBreak_ = preColumn = 0;
}

Paint Layouter::Enter(const HtmlNode& node, const Paint& parent) {
  GoOn();
  Paint paint;
  paint.style = ComputeStyle(node, parent.style, rules_, false);
  paint.link = parent.link;
  if (parent.hover) paint.hover = ComputeStyle(node, *parent.hover, rules_, false);
  if (node.Is("a") && IsLink(node)) {
    paint.link = &node;
    paint.hover = ComputeStyle(node, parent.hover ? *parent.hover : parent.style, rules_, true);
  }
  return paint;
}

// CSS size, then the attributes, then the picture's own size (kept in proportion when one
// side is given); a picture not here yet, or never coming, keeps a small box.
SIZE Layouter::BoxSize(const HtmlNode& node, const Style& style, bool& given) const {
  constexpr long long kPlaceholder = 24;
  const bool frame = node.Is("iframe");
  long long w = style.width ? style.width : Attribute(node, "width", 0);
  long long h = style.height ? style.height : Attribute(node, "height", 0);
  given = frame || (w && h);
  const auto natural = natural_.find(&node);
  if (frame) {
    w = w ? w : 300;
    h = h ? h : 150;
  } else if (natural != natural_.end() && natural->second.cx > 0 && natural->second.cy > 0) {
    const SIZE n = natural->second;
    if (!w && !h) w = n.cx, h = n.cy;
    if (!w) w = h * n.cx / n.cy;
    if (!h) h = w * n.cy / n.cx;
  } else {
    w = w ? w : kPlaceholder;
    h = h ? h : kPlaceholder;
  }
  return {static_cast<LONG>(std::min<long long>(w, kLongest)), static_cast<LONG>(std::min<long long>(h, kLongest))};
}

void Layouter::Text(const std::wstring& text, const Paint& paint, Lines& lines) {
  Item base = Make(paint);
  base.wraps = paint.style.whiteSpace == WhiteSpace::Normal;
  auto add = [&](std::wstring piece, bool blank) {
    GoOn();
    Item item = base;
    item.blank = blank;
    item.text = std::move(piece);
    item.width = fonts_.Width(item.font, item.text.c_str(), static_cast<int>(item.text.size()));
    lines.Add(std::move(item));
  };
  // An empty line of preformatted text keeps a run of no text: copied, it is an empty line.
  if (paint.style.whiteSpace == WhiteSpace::Pre)
    return PreLines(text, lines.preColumn, [&](const std::wstring& line) { add(line, false); },
                    [&] {
                      if (lines.Empty()) add(std::wstring(), false);
                      lines.Break();
                    });
  Pieces(text, [&](std::size_t from, std::size_t length, bool blank) {
    add(blank ? std::wstring(L" ") : text.substr(from, length), blank);
  });
}

// A picture or an inline frame: a box standing on the baseline.
Item Layouter::Image(const HtmlNode& node, const Paint& paint) {
  Item box = Make(paint);
  const SIZE size = BoxSize(node, paint.style, box.boxGiven);
  box.box = &node;
  box.wraps = paint.style.whiteSpace == WhiteSpace::Normal;
  box.width = size.cx;
  box.ascent = size.cy;
  box.descent = 0;
  box.lineHeight = box.ascent;
  return box;
}

// A picture or frame made a block: its box alone, at the block's top left; returns its bottom.
int Layouter::PlaceBox(const HtmlNode& node, const Paint& paint, int x, int y) {
  const Item box = Image(node, paint);
  TextRun run;
  run.x = x;
  run.lineTop = y;
  run.lineHeight = box.ascent;
  run.baseline = Plus(y, box.ascent);
  run.width = box.width;
  run.font = run.hoverFont = box.font;
  run.color = run.hoverColor = box.color;
  run.link = box.link;
  run.box = &node;
  run.boxHeight = box.ascent;
  run.boxGiven = box.boxGiven;
  out_.runs.push_back(std::move(run));
  return out_.runs.back().baseline;
}

void Layouter::TextExtent(const std::wstring& text, const Paint& paint, LineExtent& lines) {
  const int font = fonts_.Get(paint.style);
  if (paint.style.whiteSpace == WhiteSpace::Pre)
    return PreLines(
        text, lines.preColumn,
        [&](const std::wstring& line) {
          lines.Add(fonts_.Width(font, line.c_str(), static_cast<int>(line.size())), false, false);
        },
        [&] { lines.Break(); });
  const bool wraps = paint.style.whiteSpace == WhiteSpace::Normal;
  Pieces(text, [&](std::size_t from, std::size_t length, bool blank) {
    GoOn();
    if (blank) return lines.Blank(fonts_.Width(font, L" ", 1), wraps);
    const bool cjk = IsCjk(text[from]);
    lines.Add(fonts_.Width(font, text.c_str() + from, static_cast<int>(length)), wraps && cjk, wraps && cjk);
  });
}

// What Children places, measured: the same pieces, breaks and blocks.
void Layouter::FlowExtent(const HtmlNode& node, const Paint& paint, LineExtent& lines) {
  for (const auto& child : node.children) {
    if (child->IsText()) {
      TextExtent(child->text, paint, lines);
      continue;
    }
    const Paint inner = Enter(*child, paint);
    switch (PartOf(*child, inner.style)) {
      case Part::Hidden:
        break;
      case Part::Break:
        lines.Break();
        break;
      case Part::Image: {
        const Item box = Image(*child, inner);
        lines.Add(box.width, box.BreaksBefore(), box.BreaksAfter());
        break;
      }
      case Part::Inline:
        FlowExtent(*child, inner, lines);
        break;
      case Part::Block:
        lines.Flush();
        if (child->Is("hr")) break;
        lines.extent.Take(inner.style.display == Display::Table ? TableExtent(*child, inner) : BlockExtent(*child, inner),
                          lines.X() + inner.style.margin[3]);
        break;
    }
  }
}

const Extent& Layouter::BlockExtent(const HtmlNode& node, const Paint& paint) {
  const auto found = extents_.find(&node);
  if (found != extents_.end()) return found->second;
  LineExtent lines(paint.style.paddingLeft);
  if (IsBox(node)) {
    const int width = Image(node, paint).width;
    lines.extent.Take(width, width);
  }
  FlowExtent(node, paint, lines);
  lines.Flush();
  return extents_[&node] = lines.extent;
}

void Layouter::Children(const HtmlNode& node, const Paint& paint, Flow& flow, int x, int width) {
  int counter = 0;
  for (const auto& child : node.children) {
    if (child->IsText()) {
      Text(child->text, paint, flow.lines);
      continue;
    }
    Paint inner = Enter(*child, paint);
    const Style& s = inner.style;
    const Part part = PartOf(*child, s);
    if (part == Part::Hidden) continue;
    if (part == Part::Break) flow.lines.Break();
    if (part == Part::Image) {
      Item box = Image(*child, inner);
      if (box.background == CLR_INVALID) box.background = paint.style.background;  // the inline it stands in
      flow.lines.Add(std::move(box));
    }
    if (part == Part::Inline) Children(*child, inner, flow, x, width);
    if (part != Part::Block) continue;
    // A block: the lines so far end, vertical margins between blocks collapse.
    const int before = flow.lines.Y();
    int y = flow.lines.Flush();
    if (y != before) flow.pendingMargin = 0;
    y = Plus(y, std::max(flow.pendingMargin, s.margin[0]));
    if (s.display == Display::ListItem) ++counter;
    // A table fills its own box, narrower than the room it is given.
    const bool filled = s.background != CLR_INVALID && s.display != Display::Table;
    const std::size_t fill = out_.fills.size();
    if (filled) out_.fills.push_back({});
    int childX = x + s.margin[3];
    int childWidth = width - s.margin[3] - s.margin[1];
    int bottom = Child(*child, inner, childX, childWidth, y, counter);
    if (filled) out_.fills[fill] = {{childX, y, childX + childWidth, bottom}, s.background};
    flow.lines.Restart(bottom);
    flow.pendingMargin = s.margin[2];
  }
}

int Layouter::Child(const HtmlNode& node, const Paint& paint, int x, int width, int y, int counter) {
  if (IsBox(node)) return PlaceBox(node, paint, x, y);
  if (node.Is("hr")) {
    out_.fills.push_back({{x, y + 7, x + std::max(width, 0), y + 9}, RGB(192, 192, 192)});
    return y + 16;
  }
  if (paint.style.display == Display::Table) return Table(node, paint, x, width, y);
  if (paint.style.display == Display::ListItem) return ListItem(node, paint, x, width, y, counter);
  return Block(node, paint, x, width, y);
}

int Layouter::Block(const HtmlNode& node, const Paint& paint, int x, int width, int y) {
  const int innerX = x + paint.style.paddingLeft;
  const int innerWidth = width - paint.style.paddingLeft;
  Flow flow{Lines(*this, innerX, innerWidth, y, paint.style)};
  Children(node, paint, flow, innerX, innerWidth);
  return Plus(flow.lines.Flush(), flow.pendingMargin);
}

int Layouter::ListItem(const HtmlNode& node, const Paint& paint, int x, int width, int y, int counter) {
  const std::size_t first = out_.runs.size();
  int bottom = Block(node, paint, x, width, y);
  if (out_.runs.size() == first) return bottom;
  const bool numbered = node.parent && node.parent->Is("ol");
  Item marker = Make(paint);
  TextRun run;
  run.text = numbered ? std::to_wstring(counter) + L"." : std::wstring(1, L'\x2022');
  run.font = run.hoverFont = marker.font;
  run.color = run.hoverColor = paint.style.color;
  run.width = fonts_.Width(run.font, run.text.c_str(), static_cast<int>(run.text.size()));
  run.x = x - run.width - 6;
  run.baseline = out_.runs[first].baseline;
  run.lineTop = out_.runs[first].lineTop;
  run.lineHeight = out_.runs[first].lineHeight;
  out_.runs.insert(out_.runs.begin() + static_cast<std::ptrdiff_t>(first), std::move(run));
  return bottom;
}

void Layouter::Shift(std::size_t runsFrom, std::size_t runsTo, std::size_t fillsFrom, std::size_t fillsTo, int dy) {
  for (std::size_t i = runsFrom; i < runsTo; ++i) out_.runs[i].baseline += dy, out_.runs[i].lineTop += dy;
  for (std::size_t i = fillsFrom; i < fillsTo; ++i) OffsetRect(&out_.fills[i].rect, 0, dy);
}

// A border drawn as four fills inside the rectangle.
void Layouter::Frame(const RECT& r, int width, COLORREF colour) {
  out_.fills.push_back({{r.left, r.top, r.right, r.top + width}, colour});
  out_.fills.push_back({{r.left, r.bottom - width, r.right, r.bottom}, colour});
  out_.fills.push_back({{r.left, r.top, r.left + width, r.bottom}, colour});
  out_.fills.push_back({{r.right - width, r.top, r.right, r.bottom}, colour});
}

int Attribute(const HtmlNode& node, const char* name, int fallback) {
  const std::wstring* v = node.Attribute(name);
  if (!v || v->empty()) return fallback;
  wchar_t* end = nullptr;
  const long long n = std::wcstoll(v->c_str(), &end, 10);
  return end == v->c_str() ? fallback : static_cast<int>(std::clamp<long long>(n, 0, kLongest));
}

// A width attribute: pixels, or a percentage of `of`; 0 when there is none.
int WidthAttribute(const HtmlNode& node, int of) {
  const std::wstring* v = node.Attribute("width");
  if (!v || v->empty()) return 0;
  const long long n = std::clamp<long long>(std::wcstoll(v->c_str(), nullptr, 10), 0, kUnbounded);
  return static_cast<int>(v->find(L'%') != std::wstring::npos ? std::min<long long>(of * n / 100, kUnbounded) : n);
}

void CollectRows(const HtmlNode& node, std::vector<const HtmlNode*>& rows) {
  for (const auto& child : node.children) {
    if (child->Is("tr"))
      rows.push_back(child.get());
    else if (child->Is("tbody") || child->Is("thead") || child->Is("tfoot"))
      CollectRows(*child, rows);
  }
}

Layouter::Grid Layouter::MakeGrid(const HtmlNode& table, const Paint& paint) {
  Grid grid;
  grid.spacing = Attribute(table, "cellspacing", 2);
  grid.padding = Attribute(table, "cellpadding", 1);
  grid.border = std::min(Attribute(table, "border", 0), 20);
  std::vector<const HtmlNode*> rows;
  CollectRows(table, rows);
  for (const HtmlNode* row : rows) {
    grid.rows.push_back({Enter(*row, paint), {}});
    Row& r = grid.rows.back();
    for (const auto& child : row->children)
      if (child->Is("td") || child->Is("th")) r.cells.push_back({child.get(), Enter(*child, r.paint)});
    grid.columns = std::max(grid.columns, r.cells.size());
  }
  return grid;
}

// Each column's width in `available`: between its narrowest and widest content, or the
// width a cell asks for (a percentage of `percentOf`).
std::vector<int> Layouter::Columns(const Grid& grid, int available, bool specified, int percentOf) {
  const std::size_t columns = grid.columns;
  std::vector<int> least(columns, 0), most(columns, 0), fixed(columns, 0);
  for (const Row& row : grid.rows)
    for (std::size_t c = 0; c < row.cells.size(); ++c) {
      const Extent& extent = BlockExtent(*row.cells[c].node, row.cells[c].paint);
      least[c] = std::max(least[c], extent.least);
      most[c] = std::max(most[c], extent.most);
      fixed[c] = std::max(fixed[c], WidthAttribute(*row.cells[c].node, percentOf));
    }
  // In 64 bits: a page may ask for widths whose products overflow.
  long long sumLeast = 0, sumMost = 0;
  for (std::size_t c = 0; c < columns; ++c) {
    if (fixed[c]) most[c] = std::max(fixed[c], least[c]);
    sumLeast += least[c];
    sumMost += most[c];
  }
  std::vector<int> widths(columns);
  for (std::size_t c = 0; c < columns; ++c) {
    long long w = least[c];
    if (sumMost <= available)
      w = most[c] + (specified && sumMost > 0 ? (available - sumMost) * most[c] / sumMost : 0);
    else if (sumLeast < available && sumMost > sumLeast)
      w = least[c] + (available - sumLeast) * (most[c] - least[c]) / (sumMost - sumLeast);
    widths[c] = static_cast<int>(std::min<long long>(w, kUnbounded));
  }
  return widths;
}

// A table's narrowest is its width in no room, its widest in unbounded room. Percentages
// there are of nothing: a table or cell asking for a share of its room asks for nothing
// more than its content.
const Extent& Layouter::TableExtent(const HtmlNode& node, const Paint& paint) {
  const auto found = extents_.find(&node);
  if (found != extents_.end()) return found->second;
  const Grid grid = MakeGrid(node, paint);
  const int specified = WidthAttribute(node, 0);
  const int frame = grid.Frame();
  auto width = [&](int available, int percentOf) {
    long long sum = frame;
    for (int w : Columns(grid, available, specified != 0, percentOf)) sum += w;
    return static_cast<int>(std::min<long long>(sum, kUnbounded));
  };
  const int room = std::max(specified - frame, 0);
  const int least = width(room, room);
  Extent extent;
  extent.Take(least, specified ? least : width(kUnbounded - frame, 0));
  return extents_[&node] = extent;
}

int Layouter::Table(const HtmlNode& node, const Paint& paint, int x, int width, int y) {
  const Grid grid = MakeGrid(node, paint);
  const int spacing = grid.spacing, padding = grid.padding, border = grid.border;
  const int specified = WidthAttribute(node, width);
  const int frame = grid.Frame();
  const int available = std::max((specified ? specified : width) - frame, 0);
  const std::vector<int> widths = Columns(grid, available, specified != 0, available);
  long long sum = frame;
  for (int w : widths) sum += w;
  const int tableWidth = static_cast<int>(std::min<long long>(sum, kUnbounded));
  int left = x;
  if (paint.style.align == Align::Center || (node.Attribute("align") && *node.Attribute("align") == L"center"))
    left += std::max((width - tableWidth) / 2, 0);
  const std::size_t tableFill = out_.fills.size();
  if (paint.style.background != CLR_INVALID) out_.fills.push_back({});
  int top = Plus(y, border + spacing);
  for (const Row& row : grid.rows) {
    int cellX = Plus(left, border + spacing);
    int rowHeight = 0;
    struct Placed {
      std::size_t runs, fills, runsEnd, fillsEnd;
      int height;
      COLORREF background;  // the cell's own, else its row's
    };
    std::vector<Placed> placed;
    for (std::size_t c = 0; c < row.cells.size(); ++c) {
      const Cell& cell = row.cells[c];
      const COLORREF own = cell.paint.style.background;
      Placed p{out_.runs.size(), out_.fills.size(), 0, 0, 0, own != CLR_INVALID ? own : row.paint.style.background};
      if (p.background != CLR_INVALID) out_.fills.push_back({});
      int bottom = Block(*cell.node, cell.paint, Plus(cellX, padding), widths[c], Plus(top, padding));
      p.height = Clamped(static_cast<long long>(bottom) - top + padding);
      p.runsEnd = out_.runs.size();
      p.fillsEnd = out_.fills.size();
      rowHeight = std::max(rowHeight, p.height);
      placed.push_back(p);
      cellX = Plus(cellX, static_cast<long long>(widths[c]) + 2 * padding + spacing);
    }
    cellX = Plus(left, border + spacing);
    for (std::size_t c = 0; c < row.cells.size(); ++c) {
      const std::wstring* valign = row.cells[c].node->Attribute("valign");
      int dy = valign && (*valign == L"top" || *valign == L"TOP") ? 0 : (rowHeight - placed[c].height) / 2;
      Shift(placed[c].runs, placed[c].runsEnd, placed[c].fills, placed[c].fillsEnd, dy);
      const RECT box{cellX, top, Plus(cellX, static_cast<long long>(widths[c]) + 2 * padding), Plus(top, rowHeight)};
      if (placed[c].background != CLR_INVALID) out_.fills[placed[c].fills] = {box, placed[c].background};
      if (border > 0) Frame(box, 1, RGB(160, 160, 160));
      cellX = Plus(cellX, static_cast<long long>(widths[c]) + 2 * padding + spacing);
    }
    top = Plus(top, static_cast<long long>(rowHeight) + spacing);
  }
  top = Plus(top, border);
  if (paint.style.background != CLR_INVALID)
    out_.fills[tableFill] = {{left, y, Plus(left, tableWidth), top}, paint.style.background};
  if (border > 0) Frame({left, y, Plus(left, tableWidth), top}, border, RGB(128, 128, 128));
  return top;
}

}  // namespace

bool IsLink(const HtmlNode& node) {
  const std::wstring* href = node.Attribute("href");
  if (!href) return false;
  std::wstring scheme;
  for (wchar_t c : *href) {
    if (std::iswspace(c)) continue;
    scheme += static_cast<wchar_t>(std::towlower(c));
    if (scheme.size() == 11) break;
  }
  return scheme != L"javascript:";
}

PageLayout LayOut(const HtmlNode& root, const std::vector<CssRule>& rules, int width, FontCache& fonts,
                  const NaturalSizes& natural, const std::atomic<bool>* abandoned) {
  PageLayout out;
  Layouter layouter(rules, fonts, natural, out, abandoned);
  const HtmlNode* body = root.Find("body");
  Paint html;
  html.style = ComputeStyle(root, Style(), rules, false);
  Paint paint;
  paint.style = ComputeStyle(*body, html.style, rules, false);
  const Style& s = paint.style;
  out.background = s.background != CLR_INVALID            ? s.background
                   : html.style.background != CLR_INVALID ? html.style.background
                                                          : RGB(255, 255, 255);
  int bottom = layouter.Block(*body, paint, s.margin[3], width - s.margin[3] - s.margin[1], s.margin[0]);
  out.height = Plus(bottom, s.margin[2]);
  return out;
}

}  // namespace albrix

#include "HtmlPage.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

#include "GdiObject.h"
#include "HtmlParser.h"
#include "Utf8.h"

namespace albrix {

namespace {

std::wstring Lower(std::wstring s) {
  for (wchar_t& c : s) c = static_cast<wchar_t>(std::towlower(c));
  return s;
}

void FillColor(HDC dc, const RECT& rect, COLORREF color) {
  SetBkColor(dc, color);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

}  // namespace

HtmlPage::HtmlPage(std::shared_ptr<FontRoom> fonts) : room_(std::move(fonts)) { Clear(); }

void HtmlPage::ShareFonts(std::shared_ptr<FontRoom> fonts) {
  room_ = std::move(fonts);
  fonts_->MoveTo(room_);
}

void HtmlPage::Load(const std::string& utf8) { Reset(ParseHtml(utf8)); }

void HtmlPage::Reset(std::unique_ptr<HtmlNode> root) {
  frameset_ = nullptr;
  for (const auto& child : root->children)
    if (child->Is("frameset")) frameset_ = child.get();
  root_ = std::move(root);
  fonts_ = std::make_unique<FontCache>(room_);
  ForgetPictures();
  ReadTree();
  selectionFrom_ = selectionTo_ = {};
  LayOut(width_, height_);
}

// Pictures are kept by element: a new tree must not meet an old element's picture at its address.
void HtmlPage::ForgetPictures() {
  pictures_.clear();
  missing_.clear();
  natural_.clear();
}

void HtmlPage::ReadTree() {
  auto rules = std::make_shared<std::vector<CssRule>>();
  weight_ = 0;
  std::vector<const HtmlNode*> stack{root_.get()};
  while (!stack.empty()) {
    const HtmlNode* n = stack.back();
    stack.pop_back();
    weight_ += 1 + n->text.size();
    if (n->Is("style")) {
      std::wstring css;
      for (const auto& child : n->children)
        if (child->IsText()) css += child->text;
      ParseStyleSheet(css, *rules);
      continue;
    }
    for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) stack.push_back(it->get());
  }
  rules_ = std::move(rules);
}

// The new body goes into a copy of the tree: a layout made away may still be reading the old.
void HtmlPage::SetBodyHtml(const std::wstring& html) {
  std::unique_ptr<HtmlNode> fragment = ParseHtmlFragment(ToUtf8(html));
  std::unique_ptr<HtmlNode> root = CopyTree(*root_, root_->Find("body"));
  HtmlNode* body = root->Find("body");
  for (auto& child : fragment->children) body->Append(std::move(child));
  Reset(std::move(root));
}

std::wstring HtmlPage::BodyHtml() const { return InnerHtml(*root_->Find("body")); }

HtmlPage::Refresh HtmlPage::RefreshOf() const {
  std::vector<const HtmlNode*> stack{root_.get()};
  while (!stack.empty()) {
    const HtmlNode* n = stack.back();
    stack.pop_back();
    const std::wstring* equiv = n->Attribute("http-equiv");
    const std::wstring* content = n->Attribute("content");
    if (n->Is("meta") && equiv && content && Lower(*equiv) == L"refresh") {
      std::size_t at = Lower(*content).find(L"url=");
      if (at == std::wstring::npos) return {};
      std::wstring url = content->substr(at + 4);
      std::size_t b = url.find_first_not_of(L" \t'\"");
      std::size_t e = url.find_last_not_of(L" \t'\"");
      if (b == std::wstring::npos) return {};
      // The delay leads the content: whole seconds, a day at most (NaN and the like are none).
      const double seconds = std::wcstod(content->c_str(), nullptr);
      return {url.substr(b, e - b + 1), seconds > 0 ? static_cast<long>(std::min(seconds, 86400.0)) : 0};
    }
    for (const auto& child : n->children) stack.push_back(child.get());
  }
  return {};
}

void HtmlPage::LayOut(int width, int height) {
  width_ = width;
  height_ = height;
  laidOutSized_ = sized_;
  if (!frameset_) return Place(albrix::LayOut(*root_, *rules_, width, *fonts_, natural_));
  Place(PageLayout());
  LayOutFrameSet(*frameset_, {0, 0, std::max(width, 0), std::max(height, 0)}, boxes_);
}

// A selection is kept by run and character: new line boxes end it.
void HtmlPage::Place(PageLayout layout) {
  layout_ = std::move(layout);
  selectionFrom_ = selectionTo_ = {};
  boxes_.clear();
  for (const TextRun& run : layout_.runs)
    if (run.box)
      boxes_.push_back(
          {run.box, {run.x, run.baseline - run.boxHeight, run.x + run.width, run.baseline}, run.boxGiven});
}

// Pages of this many elements and characters take some 50 ms to lay out; a frameset page
// only divides its area.
bool HtmlPage::Heavy() const { return !frameset_ && weight_ > 256 * 1024; }

HtmlPage::LayoutWork HtmlPage::ToLayOut(int width) const { return {root_, rules_, natural_, sized_, width}; }

// Its own fonts with their own room: the view's belong to the window's thread. What the work
// holds of the page is let go here, on the layout's thread.
std::unique_ptr<HtmlPage::LaidOut> HtmlPage::Away(LayoutWork work, const std::atomic<bool>& abandoned) {
  auto made = std::make_unique<LaidOut>();
  made->tree = work.root;
  made->sized = work.sized;
  made->width = work.width;
  made->fonts = std::make_unique<FontCache>();
  made->layout = albrix::LayOut(*work.root, *work.rules, work.width, *made->fonts, work.natural, &abandoned);
  return made;
}

bool HtmlPage::Take(LaidOut made) {
  if (made.tree.owner_before(root_) || root_.owner_before(made.tree)) return false;
  fonts_ = std::move(made.fonts);
  fonts_->MoveTo(room_);
  width_ = made.width;
  laidOutSized_ = made.sized;
  Place(std::move(made.layout));
  return true;
}

bool HtmlPage::SetPicture(const HtmlNode* image, std::shared_ptr<const WebPicture> picture) {
  if (!picture) {
    missing_.insert(image);
    return false;
  }
  const SIZE size = picture->Size();
  pictures_[image] = std::move(picture);
  natural_[image] = size;
  // Where the box already has the picture's size, or the page gives its size, nothing moves.
  for (const PlacedBox& box : boxes_)
    if (box.node == image && !box.given) {
      ++sized_;
      return box.rect.right - box.rect.left != size.cx || box.rect.bottom - box.rect.top != size.cy;
    }
  return false;
}

// Only boxes in sight are drawn: a page may hold many pictures.
void HtmlPage::PaintBoxes(HDC dc, const RECT& bounds, int dy) const {
  GdiObject<HBRUSH> outline(CreateSolidBrush(RGB(160, 160, 160)));
  for (const PlacedBox& box : boxes_) {
    RECT r = box.rect, visible;
    OffsetRect(&r, bounds.left, dy);
    if (!IntersectRect(&visible, &r, &bounds)) continue;
    const auto picture = pictures_.find(box.node);
    if (picture != pictures_.end())
      picture->second->Draw(dc, r);
    else if (missing_.count(box.node))
      FrameRect(dc, &r, outline.get());
  }
}

void HtmlPage::Paint(HDC dc, const RECT& bounds, int scrollTop, const HtmlNode* hovered) const {
  FillColor(dc, bounds, layout_.background);
  const int dy = bounds.top - scrollTop;
  for (const Fill& fill : layout_.fills) {
    RECT r = fill.rect;
    OffsetRect(&r, bounds.left, dy);
    RECT visible;
    if (IntersectRect(&visible, &r, &bounds)) FillColor(dc, visible, fill.color);
  }
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, bounds.left, bounds.top, bounds.right, bounds.bottom);
  SetBkMode(dc, TRANSPARENT);
  SetTextAlign(dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
  // Table cells put runs out of vertical order: every run is looked at, only visible ones drawn.
  for (std::size_t i = 0; i < layout_.runs.size(); ++i) {
    const TextRun& run = layout_.runs[i];
    if (run.lineTop + dy < bounds.bottom && run.lineTop + run.lineHeight + dy > bounds.top)
      PaintRun(dc, run, i, bounds.left, dy, hovered);
  }
  // Pictures over the backgrounds of the runs they stand in.
  PaintBoxes(dc, bounds, dy);
  RestoreDC(dc, saved);
}

void HtmlPage::PaintRun(HDC dc, const TextRun& run, std::size_t index, int dx, int dy, const HtmlNode* hovered) const {
  const bool hot = hovered && run.link == hovered;
  const int x = run.x + dx;
  const int top = run.lineTop + dy;
  if (run.background != CLR_INVALID) {
    RECT r{x, top, x + run.width, top + run.lineHeight};
    FillColor(dc, r, run.background);
    SetBkMode(dc, TRANSPARENT);
  }
  if (run.text.empty()) return;
  const int font = hot ? run.hoverFont : run.font;
  SelectObject(dc, fonts_->Handle(font));
  SetTextColor(dc, hot ? run.hoverColor : run.color);
  const int length = static_cast<int>(run.text.size());
  ExtTextOutW(dc, x, run.baseline + dy, 0, nullptr, run.text.c_str(), static_cast<UINT>(length), nullptr);
  if (!HasSelection() || index < selectionFrom_.run || index > selectionTo_.run) return;
  std::size_t from = index == selectionFrom_.run ? selectionFrom_.offset : 0;
  std::size_t to = index == selectionTo_.run ? selectionTo_.offset : run.text.size();
  if (from >= to) return;
  std::vector<int> ends;
  fonts_->Extents(font, run.text, ends);
  RECT r{x + (from ? ends[from - 1] : 0), top, x + ends[to - 1], top + run.lineHeight};
  FillColor(dc, r, GetSysColor(COLOR_HIGHLIGHT));
  SetBkMode(dc, TRANSPARENT);
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
  SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  ExtTextOutW(dc, x, run.baseline + dy, 0, nullptr, run.text.c_str(), static_cast<UINT>(length), nullptr);
  RestoreDC(dc, saved);
}

const HtmlNode* HtmlPage::LinkAt(POINT p) const {
  for (const TextRun& run : layout_.runs)
    if (run.link && p.x >= run.x && p.x < run.x + run.width && p.y >= run.lineTop && p.y < run.lineTop + run.lineHeight)
      return run.link;
  return nullptr;
}

bool HtmlPage::PlaceAt(POINT p, TextPlace& place) const {
  const auto& runs = layout_.runs;
  if (runs.empty()) return false;
  // The line at that height (or the nearest), then the run and character at that x.
  std::size_t best = 0;
  long long bestDistance = -1;  // in 64 bits: a page may be taller than a 32-bit product allows
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const TextRun& r = runs[i];
    const long long dyDist = p.y < r.lineTop                   ? r.lineTop - p.y
                             : p.y >= r.lineTop + r.lineHeight ? p.y - r.lineTop - r.lineHeight + 1
                                                               : 0;
    const long long dxDist = p.x < r.x ? r.x - p.x : p.x >= r.x + r.width ? p.x - r.x - r.width + 1 : 0;
    const long long distance = dyDist * 100000 + dxDist;
    if (bestDistance < 0 || distance < bestDistance) best = i, bestDistance = distance;
  }
  const TextRun& run = runs[best];
  place.run = best;
  place.offset = 0;
  if (run.text.empty()) return true;
  std::vector<int> ends;
  fonts_->Extents(run.font, run.text, ends);
  int x = p.x - run.x;
  int start = 0;
  for (std::size_t i = 0; i < ends.size(); ++i) {
    if (x < (start + ends[i]) / 2) break;
    place.offset = i + 1;
    start = ends[i];
  }
  return true;
}

void HtmlPage::Select(TextPlace from, TextPlace to) {
  if (to < from) std::swap(from, to);
  selectionFrom_ = Within(from);
  selectionTo_ = Within(to);
}

// A place found in an earlier layout may lie past this one's runs or characters: it ends
// where this layout's text does.
TextPlace HtmlPage::Within(TextPlace place) const {
  const auto& runs = layout_.runs;
  if (runs.empty()) return {};
  if (place.run >= runs.size()) return {runs.size() - 1, runs.back().text.size()};
  place.offset = std::min(place.offset, runs[place.run].text.size());
  return place;
}

void HtmlPage::SelectAll() {
  selectionFrom_ = {};
  selectionTo_ =
      layout_.runs.empty() ? TextPlace{} : TextPlace{layout_.runs.size() - 1, layout_.runs.back().text.size()};
}

std::wstring HtmlPage::SelectedText() const {
  std::wstring text;
  if (!HasSelection()) return text;
  for (std::size_t i = selectionFrom_.run; i <= selectionTo_.run && i < layout_.runs.size(); ++i) {
    const TextRun& run = layout_.runs[i];
    if (i > selectionFrom_.run && run.lineTop != layout_.runs[i - 1].lineTop) text += L"\r\n";
    std::size_t from = i == selectionFrom_.run ? selectionFrom_.offset : 0;
    std::size_t to = i == selectionTo_.run ? selectionTo_.offset : run.text.size();
    if (from < to) text += run.text.substr(from, to - from);
  }
  return text;
}

}  // namespace albrix

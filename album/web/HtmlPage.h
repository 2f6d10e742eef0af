#pragma once
// One shown page: its element tree and style sheet, laid out for the view's width, painted
// with a scroll offset, hovered link and selection, and hit-tested.
#include <windows.h>

#include <atomic>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "FontCache.h"
#include "FrameSet.h"
#include "HtmlLayout.h"
#include "HtmlNode.h"
#include "HtmlStyle.h"
#include "WebPicture.h"

namespace albrix {

// A place in the page's text: a run and a character in it.
struct TextPlace {
  std::size_t run = 0;
  std::size_t offset = 0;
  bool operator<(const TextPlace& o) const { return run < o.run || (run == o.run && offset < o.offset); }
  bool operator==(const TextPlace& o) const { return run == o.run && offset == o.offset; }
};

class HtmlPage {
 public:
  // The fonts of the page take their objects from `fonts`, shared by the pages of one view.
  explicit HtmlPage(std::shared_ptr<FontRoom> fonts = std::make_shared<FontRoom>());
  const std::shared_ptr<FontRoom>& Fonts() const { return room_; }
  // A page made elsewhere joins a view: its fonts take their objects from the view's room.
  void ShareFonts(std::shared_ptr<FontRoom> fonts);

  // Replaces the page with this UTF-8 markup.
  void Load(const std::string& utf8);
  void Clear() { Load(std::string()); }
  // Replaces the body's content with this markup.
  void SetBodyHtml(const std::wstring& html);
  std::wstring BodyHtml() const;
  // A META refresh: its target URL (as written; empty for none) and its delay in seconds.
  struct Refresh {
    std::wstring url;
    long seconds = 0;
  };
  Refresh RefreshOf() const;

  // A frameset page divides the whole width and height among its frames.
  void LayOut(int width, int height = 0);

  // Whether laying the page out takes long enough that the window's thread should not wait
  // for it: then a new layout is made away from it (Away), while the page keeps showing its
  // last one until it takes the new (Take).
  bool Heavy() const;
  // What a layout made away needs, taken from the page now: the tree and style sheet it
  // reads stay alive with it, whatever becomes of the page meanwhile.
  struct LayoutWork {
    std::shared_ptr<const HtmlNode> root;
    std::shared_ptr<const std::vector<CssRule>> rules;
    NaturalSizes natural;
    unsigned sized = 0;  // pictures that came to boxes of their size, then
    int width = 0;
  };
  LayoutWork ToLayOut(int width) const;
  struct LaidOut {
    std::weak_ptr<const HtmlNode> tree;  // which tree it was made for (it may be gone since)
    unsigned sized = 0;
    int width = 0;
    PageLayout layout;
    std::unique_ptr<FontCache> fonts;  // the fonts the layout's runs are in
  };
  // Runs on any thread; throws LayoutAbandoned soon after `abandoned` is set.
  static std::unique_ptr<LaidOut> Away(LayoutWork work, const std::atomic<bool>& abandoned);
  // Shows a layout made away; false (and it is dropped) when the page has another tree now.
  bool Take(LaidOut made);
  // Whether a picture sizing its box came after the shown layout was made without it.
  bool PicturesSinceLayout() const { return sized_ != laidOutSized_; }

  int Width() const { return width_; }
  // Whether the last layout holds for a view of this size (only a frameset page minds the height).
  bool Fits(int width, int height) const { return width == width_ && (!frameset_ || height == height_); }
  int Height() const { return layout_.height; }
  // The pictures and frames as last laid out, in document order.
  const std::vector<PlacedBox>& Boxes() const { return boxes_; }
  // A picture of an IMG element has arrived, or (null) will not come: the outline stands
  // in its place. True when the page must be laid out again for its size.
  bool SetPicture(const HtmlNode* image, std::shared_ptr<const WebPicture> picture);
  void Paint(HDC dc, const RECT& bounds, int scrollTop, const HtmlNode* hovered) const;

  // The link under a point of the page, or null.
  const HtmlNode* LinkAt(POINT page) const;
  // The text place nearest to a point of the page; false on a page without text.
  bool PlaceAt(POINT page, TextPlace& place) const;
  void Select(TextPlace from, TextPlace to);
  void SelectAll();
  bool HasSelection() const { return selectionFrom_ < selectionTo_; }
  std::wstring SelectedText() const;

 private:
  void Reset(std::unique_ptr<HtmlNode> root);
  void ForgetPictures();
  void Place(PageLayout layout);
  void PaintBoxes(HDC dc, const RECT& bounds, int dy) const;
  TextPlace Within(TextPlace place) const;
  // The style sheet and the page's weight, from its tree.
  void ReadTree();
  void PaintRun(HDC dc, const TextRun& run, std::size_t index, int dx, int dy, const HtmlNode* hovered) const;

  // Never changed in place: a layout made away may be reading it.
  std::shared_ptr<const HtmlNode> root_;
  const HtmlNode* frameset_ = nullptr;  // the root's FRAMESET, which takes the place of the body
  std::shared_ptr<const std::vector<CssRule>> rules_;
  std::size_t weight_ = 0;  // elements and characters of text
  std::shared_ptr<FontRoom> room_;
  std::unique_ptr<FontCache> fonts_;  // a new set for each page
  PageLayout layout_;
  std::vector<PlacedBox> boxes_;
  std::unordered_map<const HtmlNode*, std::shared_ptr<const WebPicture>> pictures_;
  std::unordered_set<const HtmlNode*> missing_;  // pictures that did not come
  NaturalSizes natural_;
  unsigned sized_ = 0;         // pictures that came to boxes of their size
  unsigned laidOutSized_ = 0;  // of those, the ones the shown layout knew
  int width_ = 0;
  int height_ = 0;
  TextPlace selectionFrom_, selectionTo_;
};

}  // namespace albrix

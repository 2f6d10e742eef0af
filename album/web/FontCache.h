#pragma once
// The fonts of one page: each distinct face, size and decoration gets an index with its
// metrics and the widths of single characters already measured, kept for the page's life.
// Only the most recently used few of the view's fonts have a GDI font object at a time (its
// FontRoom bounds them for all its documents together); the others make theirs again when
// next drawn or measured.
#include <windows.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "FontRoom.h"
#include "GdiObject.h"

namespace albrix {

struct Style;

class FontCache {
 public:
  static constexpr std::size_t kLiveFonts = FontRoom::kLiveFonts;

  explicit FontCache(std::shared_ptr<FontRoom> room = std::make_shared<FontRoom>());
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;
  ~FontCache();

  // The index of the font for this style (with or without its underline).
  int Get(const Style& style);
  // The font's GDI object, made again if it had given way to others; valid until the next
  // call that makes one (a device context may keep only the last one selected).
  HFONT Handle(int font);
  int Ascent(int font) const { return fonts_[font]->ascent; }
  int Descent(int font) const { return fonts_[font]->descent; }
  int Height(int font) const { return fonts_[font]->ascent + fonts_[font]->descent; }
  int Width(int font, const wchar_t* text, int length);
  // The x offset of each character's end within the text.
  void Extents(int font, const std::wstring& text, std::vector<int>& ends);
  // Fonts of the view with a GDI object now.
  std::size_t Live() const { return room_->Live(); }
  // The font gives its object back (its room needs the place).
  void Retire(int font);
  // The fonts give their objects back and take them from `room` from now on.
  void MoveTo(std::shared_ptr<FontRoom> room);

 private:
  struct Font {
    LOGFONTW description{};
    GdiObject<HFONT> font;
    FontRoom::Place use;  // its place in the room while it has an object
    int ascent = 0;
    int descent = 0;
    std::unordered_map<wchar_t, int> widths;
  };
  HDC Measure(int font);

  std::shared_ptr<FontRoom> room_;
  std::vector<std::unique_ptr<Font>> fonts_;
  std::unordered_map<std::wstring, int> index_;
};

}  // namespace albrix

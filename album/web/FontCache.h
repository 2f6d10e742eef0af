#pragma once
// The fonts of one page: each distinct face, size and decoration gets an index with its
// metrics and the widths of single characters already measured, kept for the page's life.
// Only the most recently used few have a GDI font object at a time; the others make theirs
// again when next drawn or measured, so no page can take more than kLiveFonts of the
// process's GDI objects.
#include <windows.h>

#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "GdiObject.h"
#include "MemoryDC.h"

namespace albrix {

struct Style;

class FontCache {
 public:
  static constexpr std::size_t kLiveFonts = 32;

  FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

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
  // Fonts with a GDI object now.
  std::size_t Live() const { return live_.size(); }

 private:
  struct Font {
    LOGFONTW description{};
    GdiObject<HFONT> font;
    std::list<int>::iterator use;  // its place in live_ while it has an object
    int ascent = 0;
    int descent = 0;
    std::unordered_map<wchar_t, int> widths;
  };
  void Select(int font);
  void Retire(int font);

  std::vector<std::unique_ptr<Font>> fonts_;
  std::unordered_map<std::wstring, int> index_;
  std::list<int> live_;  // fonts with an object, the most recently used first
  MemoryDC dc_;          // goes first, giving back the font selected into it
  int selected_ = -1;
};

}  // namespace albrix

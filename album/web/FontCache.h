#pragma once
// The fonts of one page, made once per distinct face, size and decoration and kept with
// their metrics and the widths of single characters already measured.
#include <windows.h>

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
  FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // The index of the font for this style (with or without its underline).
  int Get(const Style& style);
  HFONT Handle(int font) const { return fonts_[font]->font.get(); }
  int Ascent(int font) const { return fonts_[font]->ascent; }
  int Descent(int font) const { return fonts_[font]->descent; }
  int Height(int font) const { return fonts_[font]->ascent + fonts_[font]->descent; }
  int Width(int font, const wchar_t* text, int length);
  // The x offset of each character's end within the text.
  void Extents(int font, const std::wstring& text, std::vector<int>& ends);

 private:
  struct Font {
    std::wstring key;
    GdiObject<HFONT> font;
    int ascent = 0;
    int descent = 0;
    std::unordered_map<wchar_t, int> widths;
  };
  void Select(int font);

  std::vector<std::unique_ptr<Font>> fonts_;
  MemoryDC dc_;  // goes first, giving back the font selected into it
  int selected_ = -1;
};

}  // namespace albrix

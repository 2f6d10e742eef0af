#pragma once
// The window-system side of the fonts of one view, shared by the font caches of all its
// documents: at most kLiveFonts font objects at a time among them (the least recently used
// gives way, whichever document it serves) and one memory device context to measure in.
#include <windows.h>

#include <cstddef>
#include <list>

#include "MemoryDC.h"

namespace albrix {

class FontCache;

class FontRoom {
 public:
  static constexpr std::size_t kLiveFonts = 32;
  struct Entry {
    FontCache* cache;
    int font;
  };
  using Place = std::list<Entry>::iterator;

  FontRoom() : dc_(nullptr) {}
  FontRoom(const FontRoom&) = delete;
  FontRoom& operator=(const FontRoom&) = delete;

  // Room for one more font object: the least recently used ones give theirs back.
  void MakeRoom();
  // A font that has an object now, as the most recently used.
  Place Add(FontCache* cache, int font);
  void Touch(Place place) { live_.splice(live_.begin(), live_, place); }
  // The font gives its object back: never while selected into the measuring context.
  void Remove(Place place);
  // The measuring context with that font selected (a null cache: a stand-in object).
  HDC Measure(FontCache* cache, int font, HFONT handle);
  std::size_t Live() const { return live_.size(); }

 private:
  std::list<Entry> live_;  // the most recently used first
  Entry selected_{nullptr, -1};
  MemoryDC dc_;  // goes first, giving back the font selected into it
};

}  // namespace albrix

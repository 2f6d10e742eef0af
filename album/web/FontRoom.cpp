/*
 * Keeps the view's live font objects in a list with the most recently used first, plus one
 * measuring context. It remembers which font is selected there so it can skip selecting it again.
 */
#include "FontRoom.h"

#include "FontCache.h"

namespace albrix {

void FontRoom::MakeRoom() {
  while (live_.size() >= kLiveFonts) {
    const Entry last = live_.back();
    // Retire calls back into Remove, which erases this entry, so each pass shortens the list.
    last.cache->Retire(last.font);
  }
}

FontRoom::Place FontRoom::Add(FontCache* cache, int font) {
  live_.push_front({cache, font});
  return live_.begin();
}

void FontRoom::Remove(Place place) {
  if (selected_.cache == place->cache && selected_.font == place->font) {
    // The stock font goes in first so that the object about to be deleted is no longer selected.
    dc_.Select(GetStockObject(DEFAULT_GUI_FONT));
    selected_ = {nullptr, -1};
  }
  live_.erase(place);
}

HDC FontRoom::Measure(FontCache* cache, int font, HFONT handle) {
  if (!cache || selected_.cache != cache || selected_.font != font) {
    dc_.Select(handle);
    selected_ = {cache, font};
  }
  return dc_.get();
}

}  // namespace albrix

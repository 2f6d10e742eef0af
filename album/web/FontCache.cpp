/*
 * Maps each text style to a font index that holds its LOGFONT, metrics and the widths of single
 * characters already measured. The GDI objects come and go under the shared FontRoom's limit.
 * Handle makes an object again on demand after first making room, which may retire fonts of this
 * cache or of another. Measure gives the room's shared measuring context with the font selected,
 * and Width and Extents measure through it.
 */
#include "FontCache.h"

#include "HtmlStyle.h"

namespace albrix {

FontCache::FontCache(std::shared_ptr<FontRoom> room) : room_(std::move(room)) {}

FontCache::~FontCache() {
  // Each live object gives its place in the room back before the cache goes, so the room is left
  // with no entries for this cache.
  for (std::size_t i = 0; i < fonts_.size(); ++i)
    if (fonts_[i]->font) Retire(static_cast<int>(i));
}

void FontCache::MoveTo(std::shared_ptr<FontRoom> room) {
  for (std::size_t i = 0; i < fonts_.size(); ++i)
    if (fonts_[i]->font) Retire(static_cast<int>(i));
  room_ = std::move(room);
}

int FontCache::Get(const Style& style) {
  // The key joins family, size and decorations, e.g. "Arial|12bi" for bold italic 12-pixel Arial,
  // so equal styles share one index.
  std::wstring key = style.family + L'|' + std::to_wstring(style.size) + (style.bold ? L"b" : L"") +
                     (style.italic ? L"i" : L"") + (style.underline ? L"u" : L"") + (style.strike ? L"s" : L"");
  const auto found = index_.find(key);
  if (found != index_.end()) return found->second;
  auto font = std::make_unique<Font>();
  LOGFONTW& lf = font->description;
  // A negative height asks GDI to match the character height rather than the cell height.
  lf.lfHeight = -style.size;
  lf.lfWeight = style.bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = style.italic;
  lf.lfUnderline = style.underline;
  lf.lfStrikeOut = style.strike;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = DEFAULT_QUALITY;
  // Asked for by its pitch too: where the face is missing, another fixed-pitch one stands in.
  if (lstrcmpiW(style.family.c_str(), kFixedPitchFamily) == 0) lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  // lstrcpynW truncates to LF_FACESIZE characters including the terminator, so an overlong family
  // still gives a terminated face name.
  lstrcpynW(lf.lfFaceName, style.family.c_str(), LF_FACESIZE);
  fonts_.push_back(std::move(font));
  const int index = static_cast<int>(fonts_.size() - 1);
  index_.emplace(std::move(key), index);
  TEXTMETRICW tm{};
  // Measuring makes the object now, so the metrics are read once and kept even after the object is
  // retired.
  GetTextMetricsW(Measure(index), &tm);
  fonts_[index]->ascent = tm.tmAscent;
  fonts_[index]->descent = tm.tmDescent;
  return index;
}

HFONT FontCache::Handle(int index) {
  Font& font = *fonts_[index];
  if (font.font) {
    room_->Touch(font.use);
    return font.font.get();
  }
  // Least recently used objects, of any cache in the view, are retired first so the room stays
  // within its limit.
  room_->MakeRoom();
  font.font.reset(CreateFontIndirectW(&font.description));
  // On failure the stock font stands in and the font takes no place in the room, so the next call
  // tries to create it again.
  if (!font.font) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  font.use = room_->Add(this, index);
  return font.font.get();
}

// A font whose object could not be made measures in the stand-in, selected each time.
HDC FontCache::Measure(int font) {
  const HFONT handle = Handle(font);
  return fonts_[font]->font ? room_->Measure(this, font, handle) : room_->Measure(nullptr, -1, handle);
}

void FontCache::Retire(int index) {
  Font& font = *fonts_[index];
  room_->Remove(font.use);
  font.font.reset();
}

int FontCache::Width(int font, const wchar_t* text, int length) {
  if (length <= 0) return 0;
  Font& f = *fonts_[font];
  if (length == 1) {
    auto it = f.widths.find(text[0]);
    if (it != f.widths.end()) return it->second;
  }
  SIZE size{};
  GetTextExtentPoint32W(Measure(font), text, length, &size);
  // Only single characters are cached; longer text is measured each time.
  if (length == 1) f.widths[text[0]] = size.cx;
  return size.cx;
}

void FontCache::Extents(int font, const std::wstring& text, std::vector<int>& ends) {
  ends.assign(text.size(), 0);
  if (text.empty()) return;
  SIZE size{};
  int fit = 0;
  // With a maximum extent of 0, `ends` receives each character's cumulative end offset.
  GetTextExtentExPointW(Measure(font), text.c_str(), static_cast<int>(text.size()), 0, &fit, ends.data(), &size);
}

}  // namespace albrix

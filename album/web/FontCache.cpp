#include "FontCache.h"

#include "HtmlStyle.h"

namespace albrix {

FontCache::FontCache() : dc_(nullptr) {}

int FontCache::Get(const Style& style) {
  std::wstring key = style.family + L'|' + std::to_wstring(style.size) + (style.bold ? L"b" : L"") +
                     (style.italic ? L"i" : L"") + (style.underline ? L"u" : L"") + (style.strike ? L"s" : L"");
  const auto found = index_.find(key);
  if (found != index_.end()) return found->second;
  auto font = std::make_unique<Font>();
  LOGFONTW& lf = font->description;
  lf.lfHeight = -style.size;
  lf.lfWeight = style.bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = style.italic;
  lf.lfUnderline = style.underline;
  lf.lfStrikeOut = style.strike;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = DEFAULT_QUALITY;
  // Asked for by its pitch too: where the face is missing, another fixed-pitch one stands in.
  if (lstrcmpiW(style.family.c_str(), kFixedPitchFamily) == 0) lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  lstrcpynW(lf.lfFaceName, style.family.c_str(), LF_FACESIZE);
  fonts_.push_back(std::move(font));
  const int index = static_cast<int>(fonts_.size() - 1);
  index_.emplace(std::move(key), index);
  Select(index);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc_.get(), &tm);
  fonts_[index]->ascent = tm.tmAscent;
  fonts_[index]->descent = tm.tmDescent;
  return index;
}

HFONT FontCache::Handle(int index) {
  Font& font = *fonts_[index];
  if (font.font) {
    live_.splice(live_.begin(), live_, font.use);
    return font.font.get();
  }
  while (live_.size() >= kLiveFonts) Retire(live_.back());
  font.font.reset(CreateFontIndirectW(&font.description));
  if (!font.font) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  live_.push_front(index);
  font.use = live_.begin();
  return font.font.get();
}

// The least recently used font gives its object back; never one still selected here.
void FontCache::Retire(int index) {
  if (selected_ == index) {
    dc_.Select(GetStockObject(DEFAULT_GUI_FONT));
    selected_ = -1;
  }
  Font& font = *fonts_[index];
  live_.erase(font.use);
  font.font.reset();
}

void FontCache::Select(int font) {
  const bool current = selected_ == font && fonts_[font]->font;  // not a stand-in for a font not made
  const HFONT handle = Handle(font);
  if (current) return;
  dc_.Select(handle);
  selected_ = font;
}

int FontCache::Width(int font, const wchar_t* text, int length) {
  if (length <= 0) return 0;
  Font& f = *fonts_[font];
  if (length == 1) {
    auto it = f.widths.find(text[0]);
    if (it != f.widths.end()) return it->second;
  }
  Select(font);
  SIZE size{};
  GetTextExtentPoint32W(dc_.get(), text, length, &size);
  if (length == 1) f.widths[text[0]] = size.cx;
  return size.cx;
}

void FontCache::Extents(int font, const std::wstring& text, std::vector<int>& ends) {
  ends.assign(text.size(), 0);
  if (text.empty()) return;
  Select(font);
  SIZE size{};
  int fit = 0;
  GetTextExtentExPointW(dc_.get(), text.c_str(), static_cast<int>(text.size()), 0, &fit, ends.data(), &size);
}

}  // namespace albrix

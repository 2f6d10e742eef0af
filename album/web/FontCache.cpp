#include "FontCache.h"

#include "HtmlStyle.h"

namespace albrix {

FontCache::FontCache() : dc_(nullptr) {}

int FontCache::Get(const Style& style) {
  std::wstring key = style.family + L'|' + std::to_wstring(style.size) + (style.bold ? L"b" : L"") +
                     (style.italic ? L"i" : L"") + (style.underline ? L"u" : L"") + (style.strike ? L"s" : L"");
  for (std::size_t i = 0; i < fonts_.size(); ++i)
    if (fonts_[i]->key == key) return static_cast<int>(i);
  auto font = std::make_unique<Font>();
  font->key = key;
  LOGFONTW lf{};
  lf.lfHeight = -style.size;
  lf.lfWeight = style.bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = style.italic;
  lf.lfUnderline = style.underline;
  lf.lfStrikeOut = style.strike;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = DEFAULT_QUALITY;
  lstrcpynW(lf.lfFaceName, style.family.c_str(), LF_FACESIZE);
  font->font.reset(CreateFontIndirectW(&lf));
  if (!font->font) font->font.reset(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
  fonts_.push_back(std::move(font));
  const int index = static_cast<int>(fonts_.size() - 1);
  Select(index);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc_.get(), &tm);
  fonts_[index]->ascent = tm.tmAscent;
  fonts_[index]->descent = tm.tmDescent;
  return index;
}

void FontCache::Select(int font) {
  if (selected_ == font) return;
  dc_.Select(fonts_[font]->font.get());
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

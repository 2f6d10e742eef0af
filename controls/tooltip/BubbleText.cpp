/*
 * Splits a tip's text into caption and body and keeps the rectangles the layout gives them.
 */
#include "BubbleText.h"

namespace albrix {

void BubbleTexts::Clear() {
  caption.clear();
  body.clear();
  SetRectEmpty(&captionRect);
  SetRectEmpty(&bodyRect);
}

void BubbleTexts::Offset(int dx, int dy) {
  OffsetRect(&captionRect, dx, dy);
  OffsetRect(&bodyRect, dx, dy);
}

void SplitTipText(const std::wstring& text, const std::wstring& newLine, const std::wstring& captionSymbol,
                  BubbleTexts& texts) {
  texts.Clear();
  std::wstring lines = text;
  if (!newLine.empty()) {
    // The search resumes 2 past each replacement, just after the inserted CR LF: "A||B|C" with
    // "||" gives "A\r\nB|C".
    for (std::size_t at = lines.find(newLine); at != std::wstring::npos; at = lines.find(newLine, at + 2))
      lines.replace(at, newLine.size(), L"\r\n");
  }
  // Only the first symbol splits: "A$B$C" gives caption "A" and body "B$C".
  const std::size_t at = captionSymbol.empty() ? std::wstring::npos : lines.find(captionSymbol);
  if (at == std::wstring::npos) {
    texts.body = std::move(lines);
    return;
  }
  texts.caption = lines.substr(0, at);
  texts.body = lines.substr(at + captionSymbol.size());
}

}  // namespace albrix

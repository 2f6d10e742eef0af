/*
 * Lays out a tooltip bubble by measuring the caption and body with DrawTextA, each wrapped to
 * toolBoxWidth minus both margins. It places the caption row at the top-left margin, with the icon
 * ahead of the caption when the icon position is kIconCaption, and the body below that row.
 * AddBandAndIcon then grows the box for the skin band and any side icon and shifts both text
 * rectangles clear of them. MeasureBubble leaves the final caption and body rectangles in texts
 * and returns the box size. A nonzero toolBoxHeight replaces that size with toolBoxWidth ×
 * toolBoxHeight, but the rectangles are still the measured ones.
 */
#include "BubbleLayout.h"

#include <algorithm>
#include <string>

#include "AnsiText.h"
#include "GdiObject.h"

namespace albrix {

namespace {

// The gap between the icon and the caption text, used only when the icon is shown.
constexpr int kIconGap = 10;
constexpr int kRowGap = 6;  // between the caption row and the body

// width caps the wrap, DT_CALCRECT makes DrawTextA fill r without drawing, and a null font
// measures in DEFAULT_GUI_FONT.
RECT Measure(HDC dc, HFONT font, const std::wstring& text, int width, UINT flags) {
  RECT r{0, 0, width, 0};
  const std::string ansi = ToAnsi(text);
  Selection selected(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
  DrawTextA(dc, ansi.c_str(), static_cast<int>(ansi.size()), &r, flags | DT_CALCRECT);
  return r;
}

enum class IconSide { kTop, kBottom, kLeft, kRight, kNone };

// Corner positions fold into left or right. Any other position, kIconCaption included, gives
// kNone.
IconSide SideOf(long position) {
  switch (position) {
    case kIconTop: return IconSide::kTop;
    case kIconBottom: return IconSide::kBottom;
    case kIconLeft: case kIconTopLeft: case kIconDownLeft: return IconSide::kLeft;
    case kIconRight: case kIconTopRight: case kIconDownRight: return IconSide::kRight;
    default: return IconSide::kNone;
  }
}

// Room for the skin band and the icon, by where each goes; moves the texts clear of them.
void AddBandAndIcon(const BubbleLook& look, BubbleTexts& texts, long& boxW, long& boxH) {
  const long iw = look.icon.cx, ih = look.icon.cy, sw = look.skin.cx, sh = look.skin.cy;
  const IconSide side = SideOf(look.iconPosition);
  // This return also skips the skin band's room, so positions 9 to 98 leave the box as the text
  // alone sized it.
  if (look.iconPosition >= 9 && look.iconPosition <= 98) return;  // no room of its own
  // With a bottom band and a top icon, height grows by both, but the texts move down only by the
  // icon's height because the band lies below them.
  switch (look.skinPlan) {
    case kSkinBottomStretch:
    case kSkinBottomTile:
      switch (side) {
        case IconSide::kTop: boxH += ih + sh; texts.Offset(0, ih); break;
        case IconSide::kBottom: boxH += std::max(sh, ih); break;
        case IconSide::kLeft: boxW += iw; boxH += sh; texts.Offset(iw, 0); break;
        case IconSide::kRight: boxW += iw; boxH += sh; break;
        case IconSide::kNone: boxH += sh; break;
      }
      break;
    case kSkinLeftStretch:
    case kSkinLeftTile:
      switch (side) {
        case IconSide::kTop: boxH += ih; boxW += sw; texts.Offset(sw, ih); break;
        case IconSide::kBottom: boxH += ih; boxW += sw; texts.Offset(sw, 0); break;
        // The band and a left icon share one column, so the wider sets both growth and shift: sw 8
        // with iw 32 gives 32.
        case IconSide::kLeft: boxW += std::max(sw, iw); texts.Offset(std::max(sw, iw), 0); break;
        case IconSide::kRight: boxW += sw + iw; texts.Offset(sw, 0); break;
        case IconSide::kNone: boxW += sw; texts.Offset(sw, 0); break;
      }
      break;
    case kSkinRightStretch:
    case kSkinRightTile:
      switch (side) {
        case IconSide::kTop: boxH += ih; boxW += sw; texts.Offset(0, ih); break;
        case IconSide::kBottom: boxH += ih; boxW += sw; break;
        case IconSide::kLeft: boxW += sw + iw; texts.Offset(iw, 0); break;
        case IconSide::kRight: boxW += std::max(sw, iw); break;
        case IconSide::kNone: boxW += sw; break;
      }
      break;
    case kSkinTopStretch:
    case kSkinTopTile:
      switch (side) {
        case IconSide::kTop: { const long t = std::max(sh, ih); boxH += t; texts.Offset(0, t); break; }
        case IconSide::kBottom: boxH += ih + sh; texts.Offset(0, sh); break;
        case IconSide::kLeft: boxW += iw; boxH += sh; texts.Offset(iw, sh); break;
        case IconSide::kRight: boxW += iw; boxH += sh; texts.Offset(0, sh); break;
        case IconSide::kNone: boxH += sh; texts.Offset(0, sh); break;
      }
      break;
    // Skin plans not listed add no room.
    default:
      break;
  }
}

}  // namespace

// Text always word-wraps. Only the centre and right bits of alignment pass through.
UINT BubbleTextFlags(const BubbleLook& look) { return DT_WORDBREAK | (look.alignment & (DT_CENTER | DT_RIGHT)); }

SIZE MeasureBubble(HDC dc, const BubbleLook& look, BubbleTexts& texts) {
  const UINT flags = BubbleTextFlags(look);
  const long margin = look.margin, iw = look.icon.cx, ih = look.icon.cy;
  const long gap = look.ShowsIcon() ? kIconGap : 0;
  const bool besideCaption = look.iconPosition == kIconCaption;
  const long wrapW = look.toolBoxWidth - 2 * margin;

  // The caption is drawn bold, so it is measured bold, body or not.
  SetRectEmpty(&texts.captionRect);
  if (!texts.caption.empty())
    texts.captionRect = Measure(dc, look.captionFont, texts.caption, wrapW - (besideCaption ? iw + gap : 0), flags);
  long rowRight, rowH;
  if (besideCaption) {
    // The row holds the icon plus the caption. The gap counts only when there is caption text, so
    // an icon alone adds just iw.
    rowRight = texts.captionRect.right + iw + (texts.caption.empty() ? 0 : gap);
    rowH = std::max(ih, texts.captionRect.bottom);
    OffsetRect(&texts.captionRect, margin + iw + gap, margin);
  } else {
    rowRight = texts.captionRect.right;
    rowH = texts.captionRect.bottom;
    OffsetRect(&texts.captionRect, margin, margin);
  }

  long bodyRight = 0, boxH;
  SetRectEmpty(&texts.bodyRect);
  if (!texts.body.empty()) {
    // The body indent applies only when there is an icon or a caption row to indent from.
    const long indent = iw != 0 || rowRight != 0 ? look.indent : 0;
    texts.bodyRect = Measure(dc, look.font, texts.body, wrapW - indent, flags);
    bodyRight = texts.bodyRect.right + indent;
    long down = margin + rowH;
    // kRowGap separates the body from a caption, or from an icon beside the caption row. Otherwise
    // the body starts right at the row's bottom.
    if (!texts.caption.empty() || (ih >= 1 && besideCaption)) down += kRowGap;
    OffsetRect(&texts.bodyRect, margin + indent, down);
    boxH = texts.bodyRect.bottom + margin;
  } else {
    boxH = rowH + 2 * margin;
  }
  // The box width comes from the wider of the body and the caption row, plus both margins.
  long boxW = 2 * margin + std::max(bodyRight, rowRight);
  AddBandAndIcon(look, texts, boxW, boxH);
  // A fixed height returns the fixed size after the texts have already been offset.
  if (look.toolBoxHeight != 0) return SIZE{look.toolBoxWidth, look.toolBoxHeight};
  return SIZE{boxW, boxH};
}

}  // namespace albrix

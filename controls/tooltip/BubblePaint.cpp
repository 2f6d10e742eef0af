/*
 * Paints a tip that has already been laid out. PaintBubble copies the backdrop on, then composes
 * the background colour and skin on an off-screen bitmap and blends it on at the clamped
 * transparence. The icon, border and texts are then drawn directly, at full strength. DrawSkin
 * lays the skin by plan, IconPlace turns the icon position and the text rectangles into a point,
 * and DrawTexts draws the caption (stroked if asked) and then the body.
 */
#include "BubblePaint.h"

#include <algorithm>
#include <cmath>

#include "AnsiText.h"
#include "BubbleLayout.h"
#include "DrawTransparent.h"
#include "GdiObject.h"
#include "MemoryDC.h"
#include "PenSequence.h"
#include "ShadeColor.h"

namespace albrix {

namespace {

// Corner size kept at 1:1 by kSkinStretchExFill: the four 3 x 3 corners are copied, the edges are
// stretched along their length only, and the centre is stretched both ways.
constexpr int kExEdge = 3;  // the unscaled border of SkinPlanStretchExFill
constexpr int kIconGap = 10;

// Rounds to nearest with ties to even in the default rounding mode: 2.5 gives 2, 3.5 gives 4,
// 191.25 gives 191.
int HalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

void Stretch(HDC dc, int x, int y, int w, int h, HDC skin, int sx, int sy, int sw, int sh) {
  StretchBlt(dc, x, y, w, h, skin, sx, sy, sw, sh, SRCCOPY);
}

// Copies of a band of the skin along one axis: whole copies, then the part that is left.
void TileAcross(HDC dc, int y, int width, int bandH, HDC skin, int skinW) {
  // Each copy starts at the skin's top-left, so the last piece is the skin's left part: width 25
  // with skinW 10 gives copies at 0 and 10, then a 5-wide piece at 20. skinW must be above zero,
  // which DrawSkin checks.
  const int whole = width / skinW;
  for (int i = 0; i < whole; ++i) BitBlt(dc, i * skinW, y, skinW, bandH, skin, 0, 0, SRCCOPY);
  BitBlt(dc, whole * skinW, y, width % skinW, bandH, skin, 0, 0, SRCCOPY);
}

void TileDown(HDC dc, int x, int height, int bandW, HDC skin, int skinH) {
  const int whole = height / skinH;
  for (int i = 0; i < whole; ++i) BitBlt(dc, x, i * skinH, bandW, skinH, skin, 0, 0, SRCCOPY);
  BitBlt(dc, x, whole * skinH, bandW, height % skinH, skin, 0, 0, SRCCOPY);
}

void DrawAnsi(HDC dc, const std::wstring& text, RECT rect, UINT flags) {
  const std::string ansi = ToAnsi(text);
  DrawTextA(dc, ansi.c_str(), static_cast<int>(ansi.size()), &rect, flags);
}

// A handle counts as an icon whenever GetObjectA cannot read it as a BITMAP; a bitmap handle reads
// non-zero.
bool IsIconHandle(HANDLE handle) {
  BITMAP bitmap;
  return GetObjectA(handle, sizeof bitmap, &bitmap) == 0;
}

// The outer ring uses factors[0] on top and left and factors[1] on bottom and right; the inner
// ring, one pixel in, uses factors[2] and factors[3] the same way.
void DrawBevel(PenSequence& pens, int w, int h, const float (&factors)[4], COLORREF colour) {
  pens.Use(ShadeColor(colour, factors[0]));
  pens.MoveTo(w - 1, 0);
  pens.LineTo(0, 0);
  pens.LineTo(0, h - 1);
  pens.Use(ShadeColor(colour, factors[1]));
  pens.LineTo(w - 1, h - 1);
  pens.LineTo(w - 1, 0);
  pens.Use(ShadeColor(colour, factors[2]));
  pens.MoveTo(w - 2, 1);
  pens.LineTo(1, 1);
  pens.LineTo(1, h - 2);
  pens.Use(ShadeColor(colour, factors[3]));
  pens.LineTo(w - 2, h - 2);
  pens.LineTo(w - 2, 1);
}

// The background mode, text colour and font are saved and put back at the end, leaving the
// caller's context as found.
void DrawTexts(HDC dc, const BubbleLook& look, const BubbleTexts& texts) {
  const UINT flags = BubbleTextFlags(look);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColour = GetTextColor(dc);
  const HGDIOBJ oldFont = GetCurrentObject(dc, OBJ_FONT);
  if (!texts.caption.empty()) {
    RECT r = texts.captionRect;
    // Example: a 16-high caption beside a 32-high icon moves down 8.
    const int captionH = r.bottom - r.top;
    // A caption lower than the icon beside it sits level with the icon's middle.
    if (look.iconPosition == kIconCaption && captionH < look.icon.cy) OffsetRect(&r, 0, (look.icon.cy - captionH) / 2);
    if (look.captionFont) SelectObject(dc, look.captionFont);
    // The stroke goes down first, so the caption drawn over it in captionColor leaves only a
    // one-pixel outline in strokeColor showing.
    if (look.captionStroke) {
      SetTextColor(dc, look.strokeColor);
      DrawStrokeText(dc, ToAnsi(texts.caption), r, flags);
    }
    SetTextColor(dc, look.captionColor);
    DrawAnsi(dc, texts.caption, r, flags);
  }
  if (!texts.body.empty()) {
    if (look.font) SelectObject(dc, look.font);
    SetTextColor(dc, look.textColor);
    DrawAnsi(dc, texts.body, texts.bodyRect, flags);
  }
  SelectObject(dc, oldFont);
  SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
}

}  // namespace

void DrawSkin(HDC dc, int w, int h, HDC skin, SIZE skinSize, long plan) {
  const int sw = skinSize.cx, sh = skinSize.cy;
  if (sw <= 0 || sh <= 0 || w <= 0 || h <= 0) return;  // nothing to lay, and no tiling step
  // Bands never run past the bubble: a 5-high skin on a 3-high bubble gives a 3-high band, and the
  // stretch plans squeeze the whole skin into it.
  const int bandH = std::min(h, sh), bandW = std::min(w, sw);
  switch (plan) {
    case kSkinBottomStretch: Stretch(dc, 0, h - bandH, w, bandH, skin, 0, 0, sw, sh); break;
    case kSkinBottomTile: TileAcross(dc, h - bandH, w, bandH, skin, sw); break;
    case kSkinLeftStretch: Stretch(dc, 0, 0, bandW, h, skin, 0, 0, sw, sh); break;
    case kSkinLeftTile: TileDown(dc, 0, h, bandW, skin, sh); break;
    case kSkinRightStretch: Stretch(dc, w - bandW, 0, bandW, h, skin, 0, 0, sw, sh); break;
    case kSkinRightTile: TileDown(dc, w - bandW, h, bandW, skin, sh); break;
    case kSkinTopStretch: Stretch(dc, 0, 0, w, bandH, skin, 0, 0, sw, sh); break;
    case kSkinTopTile: TileAcross(dc, 0, w, bandH, skin, sw); break;
    case kSkinStretchFill: Stretch(dc, 0, 0, w, h, skin, 0, 0, sw, sh); break;
    // Example: a 20 x 20 skin on a 100 x 40 bubble stretches the skin's 14 x 14 middle over the 94
    // x 34 middle and each 3-pixel edge along one axis; the corners are copied last, unchanged.
    case kSkinStretchExFill: {
      const int e = kExEdge;
      Stretch(dc, e, e, w - 2 * e, h - 2 * e, skin, e, e, sw - 2 * e, sh - 2 * e);
      Stretch(dc, e, 0, w - 2 * e, e, skin, e, 0, sw - 2 * e, e);
      Stretch(dc, w - e, e, e, h - 2 * e, skin, sw - e, e, e, sh - 2 * e);
      Stretch(dc, 0, e, e, h - 2 * e, skin, 0, e, e, sh - 2 * e);
      Stretch(dc, e, h - e, w - 2 * e, e, skin, e, sh - e, sw - 2 * e, e);
      BitBlt(dc, 0, 0, e, e, skin, 0, 0, SRCCOPY);
      BitBlt(dc, w - e, 0, e, e, skin, sw - e, 0, SRCCOPY);
      BitBlt(dc, 0, h - e, e, e, skin, 0, sh - e, SRCCOPY);
      BitBlt(dc, w - e, h - e, e, e, skin, sw - e, sh - e, SRCCOPY);
      break;
    }
    // Tiles of bandW x bandH are taken from the skin's top-left, stepping by the tile size: w 25
    // with bandW 10 gives columns at 0, 10 and 20.
    case kSkinFullTileFill:
      for (int y = 0; y <= h; y += bandH)
        for (int x = 0; x <= w; x += bandW) BitBlt(dc, x, y, bandW, bandH, skin, 0, 0, SRCCOPY);
      break;
    default:
      break;
  }
}

POINT IconPlace(SIZE size, const BubbleLook& look, const BubbleTexts& texts) {
  const int iw = look.icon.cx, ih = look.icon.cy, w = size.cx, h = size.cy;
  const RECT& c = texts.captionRect;
  const RECT& b = texts.bodyRect;
  switch (look.iconPosition) {
    case kIconTop:
    case kIconBottom: {
      // The icon is centred over the caption when the body ends left of the caption's right edge;
      // otherwise it is centred over the body widened left by the indent. Span 100 with icon 20
      // gives left + 40; an icon as wide as the span or wider starts at its left.
      const bool overCaption = b.right < c.right;
      const int left = overCaption ? c.left : b.left - look.indent;
      const int width = overCaption ? c.right - c.left : b.right - b.left + look.indent;
      const int x = left + (iw < width ? HalfEven((width - iw) / 2.0) : 0);
      return {x, look.iconPosition == kIconTop ? 0 : h - ih};
    }
    case kIconLeft:
    case kIconRight: {
      const bool hasCaption = !texts.caption.empty();
      const int captionH = c.bottom - c.top, bodyH = texts.body.empty() ? 0 : b.bottom - b.top;
      const int textH = hasCaption ? (bodyH != 0 ? captionH + 6 + bodyH : captionH) : bodyH;
      const int textTop = hasCaption ? c.top : b.top;
      // A taller icon starts above the text top by half the difference, truncated: text top 18,
      // icon 40, text 20 gives 8. A shorter icon is centred against the text ending at the lower
      // bottom: bottom 58, text 40, icon 20 gives 28.
      const int y = ih >= textH ? textTop - (ih - textH) / 2
                                : HalfEven(std::max(c.bottom, b.bottom) - (textH - ih) / 2.0 - ih);
      return {look.iconPosition == kIconLeft ? 0 : w - iw, y};
    }
    case kIconDownLeft: return {0, h - ih};
    case kIconTopRight: return {w - iw, 0};
    case kIconDownRight: return {w - iw, h - ih};
    case kIconCaption: return {c.left - iw - kIconGap, c.top};
    default: return {0, 0};  // top-left, and positions without room of their own
  }
}

void DrawBubbleIcon(HDC dc, SIZE size, const BubbleLook& look, const BubbleTexts& texts) {
  if (!look.ShowsIcon() || !look.iconHandle) return;
  const POINT at = IconPlace(size, look, texts);
  if (IsIconHandle(look.iconHandle)) {
    // Zero width and height draw the icon at its own size, not at look.icon.
    DrawIconEx(dc, at.x, at.y, static_cast<HICON>(look.iconHandle), 0, 0, 0, nullptr, DI_NORMAL);
    return;
  }
  MemoryDC source(dc);
  source.Select(look.iconHandle);
  DrawTransparent(dc, at.x, at.y, look.icon.cx, look.icon.cy, source.get(), 0, 0, look.iconMaskColor);
}

void DrawBubbleBorder(HDC dc, SIZE size, const BubbleLook& look, HRGN region) {
  const int w = size.cx, h = size.cy;
  // Shaped bubbles get a 1-pixel frame along the region in borderColor, and no frame without a
  // region; borderStyle counts only for the plain rectangle.
  if (look.shape != kStdRectangle) {
    if (!region) return;
    GdiObject<HBRUSH> brush(CreateSolidBrush(look.borderColor));
    FrameRgn(dc, region, brush.get(), 1, 1);
    return;
  }
  PenSequence pens(dc);
  switch (look.borderStyle) {
    case 1: {
      pens.Use(look.borderColor);
      // The hollow brush keeps Rectangle from filling over what is already painted.
      Selection hollow(dc, GetStockObject(HOLLOW_BRUSH));
      Rectangle(dc, 0, 0, w, h);
      break;
    }
    case 2:
      pens.Use(ShadeColor(look.backColor, -0.5f));
      pens.MoveTo(0, h - 1);
      pens.LineTo(w - 1, h - 1);
      pens.LineTo(w - 1, 0);
      pens.Use(ShadeColor(look.backColor, 0.75f));
      pens.LineTo(0, 0);
      pens.LineTo(0, h - 1);
      break;
    case 3: DrawBevel(pens, w, h, {-0.3f, 0.75f, -0.75f, 0.9f}, look.borderColor); break;
    case 4: DrawBevel(pens, w, h, {-0.25f, 0.75f, -0.75f, 0.25f}, look.borderColor); break;
    default: break;
  }
}

void DrawStrokeText(HDC dc, const std::string& text, RECT rect, UINT flags) {
  static constexpr POINT kAround[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, -1}, {-1, -1}, {-1, 1}, {1, 1}};
  for (const POINT& d : kAround) {
    RECT r = rect;
    OffsetRect(&r, d.x, d.y);
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, flags);
  }
}

void PaintBubble(HDC dc, SIZE size, const BubbleLook& look, const BubbleTexts& texts, HBITMAP backdrop, HRGN region) {
  const int w = size.cx, h = size.cy;
  if (w <= 0 || h <= 0) return;
  if (backdrop) {
    MemoryDC beneath(dc);
    beneath.Select(backdrop);
    BitBlt(dc, 0, 0, w, h, beneath.get(), 0, 0, SRCCOPY);
  }
  {
    GdiObject<HBITMAP> picture(CreateCompatibleBitmap(dc, w, h));
    MemoryDC canvas(dc);
    canvas.Select(picture.get());
    GdiObject<HBRUSH> back(CreateSolidBrush(look.backColor));
    const RECT all{0, 0, w, h};
    FillRect(canvas.get(), &all, back.get());
    const long transparence = std::clamp(look.transparence, 0L, 100L);
    if (look.ShowsSkin()) {
      MemoryDC skin(dc);
      skin.Select(look.skinBitmap);
      // At 100 the blend below copies nothing, so the skin goes straight onto the window's context
      // and stays fully visible.
      DrawSkin(transparence == 100 ? dc : canvas.get(), w, h, skin.get(), look.skin, look.skinPlan);
    }
    // Constant alpha with no per-pixel alpha: transparence 25 gives 191.25, rounded to 191; 0
    // gives 255, opaque; 100 gives 0.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(HalfEven((1 - transparence / 100.0) * 255)), 0};
    AlphaBlend(dc, 0, 0, w, h, canvas.get(), 0, 0, w, h, blend);
  }
  // Drawn after the blend and in this order, so the texts lie above the icon and the border.
  DrawBubbleIcon(dc, size, look, texts);
  DrawBubbleBorder(dc, size, look, region);
  DrawTexts(dc, look, texts);
}

}  // namespace albrix

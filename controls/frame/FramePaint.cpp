/*
 * Paints a frame surface in one pass: background and picture, then a border whose top runs through
 * the middle of the caption's height, then the caption on a cleared box. With theme set it uses
 * the Button group box of the host's visual style, or an etched edge when styles are off;
 * otherwise it draws its own round, mono or bump border. The font must already be selected, since
 * measuring and drawing both use the context's current font.
 */
#include "FramePaint.h"

#include <vsstyle.h>

#include "AnsiText.h"
#include "GdiObject.h"
#include "PublicFunction.h"
#include "SkinPicture.h"
#include "ThemeHandle.h"

namespace albrix {

namespace {

constexpr int kCaptionInset = 8;  // from the surface's left or right edge to the caption box
// Added to the measured width, so the cleared box is wider than the text.
constexpr int kCaptionPadding = 4;
constexpr int kTextIndent = 2;    // from the box's left edge to the text

// Returns 0 by 0 for an empty caption, which CaptionBox turns into an empty box; DT_CALCRECT only
// measures and draws nothing.
SIZE MeasureCaption(HDC dc, const std::string& text) {
  if (text.empty()) return {0, 0};
  RECT measure{0, 0, 0, 0};
  DrawTextA(dc, text.c_str(), int(text.size()), &measure, DT_CALCRECT);
  return {measure.right - measure.left, measure.bottom - measure.top};
}

// An outline in one colour: one-pixel pen, hollow brush.
class Outline {
 public:
  // The selections are declared after the pen and so are destroyed before it.
  Outline(HDC dc, COLORREF colour)
      : pen_(CreatePen(PS_SOLID, 1, colour)), usePen_(dc, pen_.get()), useBrush_(dc, GetStockObject(HOLLOW_BRUSH)) {}

 private:
  GdiObject<HPEN> pen_;
  Selection usePen_;
  Selection useBrush_;
};

void DrawRectangle(HDC dc, COLORREF colour, int left, int top, int right, int bottom) {
  Outline outline(dc, colour);
  Rectangle(dc, left, top, right, bottom);
}

// Mono draws the colour outline and a shadow outline one pixel inside; Bump draws the colour
// outline shifted one pixel right and down, then the shadow outline at the origin over it. Other
// styles, None included, draw nothing.
void DrawBorder(HDC dc, const RECT& r, int top, const FrameLook& look) {
  const COLORREF colour = look.enabled ? look.borderColor : look.disabledBorderColor;
  switch (look.borderStyle) {
    case kBorderRound: {
      Outline outline(dc, colour);
      RoundRect(dc, 0, top, r.right, r.bottom, look.bevelAngle, look.bevelAngle);
      break;
    }
    case kBorderMono:
      DrawRectangle(dc, colour, 0, top, r.right, r.bottom);
      DrawRectangle(dc, look.borderShadowColor, 1, top + 1, r.right - 1, r.bottom - 1);
      break;
    case kBorderBump:
      DrawRectangle(dc, colour, 1, top + 1, r.right, r.bottom);
      DrawRectangle(dc, look.borderShadowColor, 0, top, r.right - 1, r.bottom - 1);
      break;
    default:
      break;
  }
}

void DrawCaptionText(HDC dc, const std::string& text, RECT box, COLORREF colour) {
  SetTextColor(dc, colour);
  DrawTextA(dc, text.c_str(), int(text.size()), &box, 0);
}

}  // namespace

// Right alignment keeps the box's right edge kCaptionInset from the surface's: width 160 and a
// caption 30 wide give x = 160 - 30 - 4 - 8 = 118, ending at 152; centred gives (160 - 30) / 2 =
// 65; an unknown alignment puts it at 0.
RECT CaptionBox(long alignment, int width, SIZE caption) {
  if (caption.cx == 0 && caption.cy == 0) return {0, 0, 0, 0};
  int x = 0;
  switch (alignment) {
    case 0: x = kCaptionInset; break;
    case 1: x = width - caption.cx - kCaptionPadding - kCaptionInset; break;
    case 2: x = (width - caption.cx) / 2; break;
    default: break;
  }
  return {x, 0, x + caption.cx + kCaptionPadding, caption.cy};
}

void PaintFrame(HDC dc, const RECT& client, const FrameLook& look) {
  FillSolid(dc, client, look.backColor);
  if (look.picture) RenderPicture(dc, look.picture, 0, 0);

  const std::string text = ToAnsi(look.caption);
  const SIZE caption = MeasureCaption(dc, text);
  const int state = look.enabled ? GBS_NORMAL : GBS_DISABLED;
  // Half the caption's height, so the border's top line runs through the caption's middle; with no
  // caption it is 0.
  const int top = caption.cy / 2;
  RECT r = client;

  ThemeHandle theme;
  if (look.theme) {
    if (ThemeAPI::ThemeEnabled()) {
      theme.reset(ThemeAPI::OpenThemeData(look.host, L"Button"));
      // A None border draws nothing here either, even with the group box available.
      if (theme && look.borderStyle != kBorderNone) {
        r.top = top;
        ThemeAPI::DrawThemeBackground(theme.get(), dc, BP_GROUPBOX, state, &r, &r);
      }
    } else if (look.borderStyle != kBorderNone) {
      r.top = top;
      DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT);
    }
  } else {
    DrawBorder(dc, r, top, look);
  }

  // Nothing is cleared or drawn for an empty caption, so the border stays unbroken.
  if (text.empty()) return;
  RECT box = CaptionBox(look.alignment, client.right - client.left, caption);
  if (look.picture) {
    // The picture's own pixels under the caption, so the border line does not show through.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
    FillSolid(dc, box, look.backColor);
    RenderPicture(dc, look.picture, 0, 0);
    RestoreDC(dc, saved);
  } else {
    FillSolid(dc, box, look.backColor);
  }
  // The text starts kTextIndent inside the cleared box.
  OffsetRect(&box, kTextIndent, 0);
  SetBkMode(dc, TRANSPARENT);
  // Themed text is drawn from the wide caption; the other paths draw its ANSI copy.
  if (look.theme && theme) {
    ThemeAPI::DrawThemeText(theme.get(), dc, BP_GROUPBOX, state, look.caption.c_str(), int(look.caption.size()), 0, 0,
                            &box);
  } else if (look.theme) {
    if (look.enabled) {
      DrawCaptionText(dc, text, box, GetSysColor(COLOR_BTNTEXT));
    } else {
      // Embossed: a copy in the highlight colour one pixel down and right under the grey text.
      RECT light = box;
      OffsetRect(&light, 1, 1);
      DrawCaptionText(dc, text, light, GetSysColor(COLOR_HIGHLIGHT));
      DrawCaptionText(dc, text, box, GetSysColor(COLOR_GRAYTEXT));
    }
  } else {
    DrawCaptionText(dc, text, box, look.enabled ? look.textColor : look.disabledTextColor);
  }
}

}  // namespace albrix

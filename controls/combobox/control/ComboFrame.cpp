/*
 * Paints the closed combo box into a device context and returns where its drop-down button and
 * text go. DrawComboFrame takes the skin path when the look's theme flag is off, the visual-style
 * path when the thread has a theme handle, and the classic path otherwise. Each path derives the
 * button rectangle from the size and, when the button is drawn, ends the text before it.
 */
#include "ComboFrame.h"

#include <cmath>

#include "ComboTheme.h"
#include "DrawTransparent.h"
#include "MemoryDC.h"
#include "PublicDrawBorder.h"
#include "PublicFunction.h"
#include "ThemeAPI.h"

namespace albrix {
namespace {

constexpr long kPressed = 2, kDisabled = 3;
constexpr int kThemeButtonPart = 1, kThemeBackgroundPart = 2;
constexpr OLE_COLOR kWindowColour = 0x80000005;

// One face cell of the button drawn in three bands: its top and bottom 3 rows as they are,
// the rows between stretched over the button's bottom - 6 rows from below the top band (the
// bottom band then covers what reaches past it).
void DrawFace(HDC dc, const RECT& button, HDC strip, long column, SIZE cell) {
  // Example: a 17×18 cell at column 2 is read from x 34; for a button with top 1 and bottom 20 the
  // middle 12 source rows stretch over 14 rows from y 4, and the bottom band lands at y 17.
  const long x = column * cell.cx;
  BitBlt(dc, button.left, button.top, cell.cx, 3, strip, x, 0, SRCCOPY);
  StretchBlt(dc, button.left, button.top + 3, cell.cx, button.bottom - 6, strip, x, 3, cell.cx,
             cell.cy - 6, SRCCOPY);
  BitBlt(dc, button.left, button.bottom - 3, cell.cx, 3, strip, x, cell.cy - 3, SRCCOPY);
}

ComboFrameParts DrawThemed(HDC dc, SIZE size, const ComboFrameLook& look, HTHEME theme) {
  const RECT client{0, 0, size.cx, size.cy};
  // The button is one scroll-bar width wide with a 1-pixel inset; the text keeps a 3-pixel margin
  // on every side.
  ComboFrameParts parts{{size.cx - GetSystemMetrics(SM_CXVSCROLL) - 1, 1, size.cx - 1, size.cy - 1},
                        {3, 3, size.cx - 3, size.cy - 3}};
  // States 0 to 3 become theme states 1 to 4.
  ThemeAPI::DrawThemeBackground(theme, dc, kThemeBackgroundPart, look.state + 1, &client, nullptr);
  if (look.button) {
    ThemeAPI::DrawThemeBackground(theme, dc, kThemeButtonPart, look.state + 1, &parts.button, nullptr);
    parts.text.right = parts.button.left - 1;
  }
  return parts;
}

ComboFrameParts DrawClassic(HDC dc, SIZE size, const ComboFrameLook& look) {
  RECT client{0, 0, size.cx, size.cy};
  const long e = GetSystemMetrics(SM_CXEDGE);
  ComboFrameParts parts{{size.cx - GetSystemMetrics(SM_CXVSCROLL) - e, e, size.cx - e, size.cy - e},
                        {3, 3, size.cx - 3, size.cy - 3}};
  FillSolid(dc, client, kWindowColour);
  DrawEdge(dc, &client, EDGE_SUNKEN, BF_RECT);
  if (look.button) {
    UINT flags = DFCS_SCROLLCOMBOBOX;
    if (look.state == kPressed) flags |= DFCS_FLAT;
    if (look.state == kDisabled) flags |= DFCS_INACTIVE;
    RECT face = parts.button;
    DrawFrameControl(dc, &face, DFC_SCROLL, flags);
    parts.text.right = parts.button.left - 1;
  }
  return parts;
}

ComboFrameParts DrawSkinned(HDC dc, SIZE size, const ComboFrameLook& look) {
  const RECT client{0, 0, size.cx, size.cy};
  // An unknown border style draws no border; the field keeps its background.
  FillSolid(dc, client, look.back);
  DrawBorder(dc, client, look.borderStyle, look.border, look.back, look.hotOrFocused);
  const SIZE cell = GetCellSize(look.strip, 6, 1);
  // Office and 3D borders move the button two pixels in from every edge; any other style moves it
  // one.
  const long inset = look.borderStyle == kBorderOffice || look.borderStyle == kBorder3D ? 2 : 1;
  ComboFrameParts parts{{size.cx - cell.cx - inset, inset, size.cx - inset, size.cy - inset},
                        {3, 3, size.cx - 3, size.cy - 3}};
  if (!look.button) return parts;
  // Without a strip the button's place stays reserved and the text still stops 3 pixels short of
  // it.
  if (look.strip) {
    MemoryDC cells(dc);
    cells.Select(look.strip);
    DrawFace(dc, parts.button, cells.get(), look.state, cell);
    // Centres the arrow cell vertically: a height of 24 with an 18-row cell gives y 3; lrint
    // rounds to the nearest pixel.
    const long arrowY = std::lrint((size.cy - cell.cy) / 2.0);
    DrawTransparent(dc, parts.button.left, arrowY, cell.cx, cell.cy, cells.get(),
                    (look.state == kDisabled ? 5 : 4) * cell.cx, 0, look.mask);
  }
  parts.text.right = parts.button.left - 3;
  return parts;
}

}  // namespace

ComboFrameParts DrawComboFrame(HDC dc, SIZE size, const ComboFrameLook& look, HWND window) {
  if (!look.theme) return DrawSkinned(dc, size, look);
  // Theme asked for but no handle (style off or class missing): classic drawing.
  if (HTHEME theme = ComboTheme::Get(window)) return DrawThemed(dc, size, look, theme);
  return DrawClassic(dc, size, look);
}

}  // namespace albrix

#include "TogglePaint.h"

#include <algorithm>
#include <cmath>

#include "AnsiText.h"
#include "GdiObject.h"
#include "ListBoxSupport.h"
#include "MemoryDC.h"
#include "PublicFunction.h"
#include "SkinPicture.h"
#include "ThemeAPI.h"
#include "ThemeHandle.h"

namespace albrix {

namespace {

constexpr OLE_COLOR kButtonFace = 0x8000000F;
constexpr OLE_COLOR kButtonText = 0x80000012;
constexpr OLE_COLOR kGrayText = 0x80000011;
constexpr UINT kSkinText = DT_WORDBREAK | DT_NOCLIP | DT_EXTERNALLEADING | DT_EDITCONTROL;  // &H2310
constexpr UINT kSkinLine = DT_SINGLELINE | DT_END_ELLIPSIS;                                 // &H8020
constexpr UINT kThemeText = DT_WORDBREAK | DT_EDITCONTROL;                                  // &H2010
constexpr int kThemeGlyph = 13;

void DrawCaption(HDC dc, const std::string& text, RECT rect, UINT flags) {
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect, flags);
}

// The caption measured with flags (plus DT_CALCRECT), grown by one pixel each way.
RECT FocusRect(HDC dc, const std::string& text, const RECT& rect, UINT flags) {
  RECT measured = rect;
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &measured, flags | DT_CALCRECT);
  InflateRect(&measured, 1, 1);
  return measured;
}

void DrawGlyph(HDC dc, const ToggleLook& look, int x, int y, SIZE cell) {
  // Any value may come: a cell outside the strip draws nothing.
  const long long index = 4LL * look.group + look.state;
  const HBITMAP bitmap = BitmapOf(look.skin);
  if (!bitmap || index < 0 || index >= look.cells || cell.cx <= 0 || cell.cy <= 0) return;
  if (look.useMaskColor) {
    DrawTransparent(dc, x, y, cell.cx, cell.cy, look.skin, static_cast<long>(index) * cell.cx, 0,
                    TranslateColor(look.maskColor));
    return;
  }
  MemoryDC source(dc);
  source.Select(bitmap);
  BitBlt(dc, x, y, cell.cx, cell.cy, source.get(), static_cast<int>(index) * cell.cx, 0, SRCCOPY);
}

void DrawSkinned(HDC dc, const RECT& client, const ToggleLook& look, const std::string& caption) {
  FillSolid(dc, client, look.backColor);
  const SIZE cell = GetCellSize(BitmapOf(look.skin), look.cells, 1);
  int glyphX = 0;
  RECT text{cell.cx + 5, 1, client.right - 1, client.bottom - 1};
  if (look.alignment == 1) {
    glyphX = client.right - cell.cx;
    text = RECT{1, 1, client.right - cell.cx - 5, client.bottom - 1};
  }
  DrawGlyph(dc, look, glyphX, 1, cell);
  SetTextColor(dc, TranslateColor(look.enabled ? look.textColor : look.disabledTextColor));
  const UINT flags = look.singleLine ? kSkinLine : kSkinText;
  DrawCaption(dc, caption, text, flags);
  if (look.showFocusRect && look.focused) {
    RECT focus = FocusRect(dc, caption, text, flags);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    focus.bottom -= metrics.tmExternalLeading;
    DrawFocusRect(dc, &focus);
  }
}

void DrawThemed(HDC dc, const RECT& client, HWND window, const ToggleLook& look, const std::wstring& visible,
                const std::string& caption) {
  FillSolid(dc, client, kButtonFace);
  SetTextColor(dc, TranslateColor(look.enabled ? kButtonText : kGrayText));
  RECT glyph{0, 3, kThemeGlyph, 3 + kThemeGlyph};
  RECT text{20, 3, client.right - 3, client.bottom - 3};
  if (look.alignment == 1) {
    glyph = RECT{client.right - kThemeGlyph, 3, client.right, 3 + kThemeGlyph};
    text = RECT{1, 3, client.right - 20, client.bottom - 3};
  }
  ThemeHandle theme(ThemeAPI::ThemeEnabled() ? ThemeAPI::OpenThemeData(window, L"button") : nullptr);
  if (theme) {
    ThemeAPI::DrawThemeBackground(theme.get(), dc, look.themePart, look.themeState, &glyph, nullptr);
    ThemeAPI::DrawThemeText(theme.get(), dc, look.themePart, look.themeState, visible.c_str(),
                            static_cast<int>(visible.size()), kThemeText, 0, &text);
  } else {
    DrawFrameControl(dc, &glyph, DFC_BUTTON, look.frameState);
    DrawCaption(dc, caption, text, kThemeText);
  }
  if (look.showFocusRect && look.focused) {
    // Right alignment measures centred (DT_CENTER is 1); no other flag may come from outside.
    RECT focus = FocusRect(dc, caption, text, (look.alignment == 1 ? DT_CENTER : 0) | kThemeText);
    DrawFocusRect(dc, &focus);
  }
}

// The start of a caption that holds everything the client area can show: no glyph is
// narrower than a pixel, so a line shows at most width + 1 characters, and the lines that
// fit (and one more) decide where each visible line breaks. Word wrapping costs the
// platform time in proportion to the text on every line: a caption of any length paints
// as fast as its visible part.
std::wstring VisiblePart(HDC dc, const RECT& client, const std::wstring& caption) {
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  const long long lines = client.bottom / std::max(1L, metrics.tmHeight) + 2;
  const long long limit = lines * (client.right + 1LL) + 1;
  return static_cast<long long>(caption.size()) > limit ? caption.substr(0, static_cast<std::size_t>(limit)) : caption;
}

// Draws the whole look into dc over client (origin at 0, 0); reference gives LOGPIXELSY.
void DrawLook(HDC dc, HDC reference, const RECT& client, HWND window, const ToggleLook& look) {
  GdiObject<HFONT> font(CreateCaptionFont(look.font, reference));
  Selection useFont(dc, font ? static_cast<HGDIOBJ>(font.get()) : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  const std::wstring visible = VisiblePart(dc, client, look.caption);
  const std::string caption = ToAnsi(visible);
  if (look.theme)
    DrawThemed(dc, client, window, look, visible, caption);
  else
    DrawSkinned(dc, client, look, caption);
}

}  // namespace

HFONT CreateCaptionFont(IFont* font, HDC dc) {
  if (!font) return nullptr;
  CY size{};
  short weight = FW_NORMAL, charset = DEFAULT_CHARSET;
  BOOL italic = FALSE, underline = FALSE, strikethrough = FALSE;
  BSTR face = nullptr;
  if (FAILED(font->get_Size(&size)) || FAILED(font->get_Name(&face))) return nullptr;
  font->get_Weight(&weight);
  font->get_Charset(&charset);
  font->get_Italic(&italic);
  font->get_Underline(&underline);
  font->get_Strikethrough(&strikethrough);
  const std::string name = ToAnsi(std::wstring(face ? face : L"", SysStringLen(face)));
  SysFreeString(face);
  // Whole points, halves to even (the size is kept in ten-thousandths of a point).
  const long points = static_cast<long>(std::nearbyint(static_cast<double>(size.int64) / 10000.0));
  LOGFONTA desc{};
  desc.lfHeight = -MulDiv(points, GetDeviceCaps(dc, LOGPIXELSY), 72);
  desc.lfWeight = weight;
  desc.lfItalic = italic ? 1 : 0;
  desc.lfUnderline = underline ? 1 : 0;
  desc.lfStrikeOut = strikethrough ? 1 : 0;
  desc.lfCharSet = static_cast<BYTE>(charset);
  desc.lfQuality = PROOF_QUALITY;
  lstrcpynA(desc.lfFaceName, name.c_str(), LF_FACESIZE);
  return CreateFontIndirectA(&desc);
}

void PaintButton(HWND window, const ToggleLook& look) {
  HDC screen = GetDC(window);
  if (!screen) return;
  RECT client;
  GetClientRect(window, &client);
  {
    GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(screen, client.right, client.bottom));
    MemoryDC memory(screen);
    if (bitmap && memory) {
      memory.Select(bitmap.get());
      DrawLook(memory.get(), screen, client, window, look);
      BitBlt(screen, 0, 0, client.right, client.bottom, memory.get(), 0, 0, SRCCOPY);
    }
  }
  ReleaseDC(window, screen);
}

void DrawToggle(HDC dc, const RECT& bounds, HWND window, const ToggleLook& look) {
  const RECT client{0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top};
  POINT origin;
  OffsetViewportOrgEx(dc, bounds.left, bounds.top, &origin);
  DrawLook(dc, dc, client, window, look);
  SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
}

}  // namespace albrix

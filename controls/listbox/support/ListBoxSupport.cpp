/*
 * Implements the list drawing helpers on plain GDI and the visual-style API. The two row helpers
 * widen the row with a scoped Widened, then either fill it or pick one focus mark by style,
 * drawing it through DrawDotRect, DrawRectangle or DrawFocusLines. Each pen and brush is held by a
 * GdiObject with a Selection declared after it, so the selection is undone before the object is
 * released. The picture overload of DrawTransparent only puts the picture's bitmap into a memory
 * context and hands it to the context overload.
 */
#include "ListBoxSupport.h"

#include <olectl.h>
#include <vssym32.h>

#include "DrawTransparent.h"
#include "GdiObject.h"
#include "MemoryDC.h"
#include "PublicFunction.h"
#include "ThemeHandle.h"

namespace albrix {
namespace {

// How far the row helpers widen a row on either side.
long Widening(long focusStyle) { return focusStyle == kFocusLine ? 5 : 3; }

// Widens the rectangle for the helper's scope and narrows it again.
class Widened {
 public:
  // Holds the caller's rectangle by reference and changes it in place, so that rectangle must
  // outlive this object; by_ is kept so the destructor takes back exactly what was added.
  Widened(RECT& rect, long by) : rect_(rect), by_(by) {
    rect_.left -= by_;
    rect_.right += by_;
  }
  // Not copyable, so the widening is taken back exactly once.
  Widened(const Widened&) = delete;
  Widened& operator=(const Widened&) = delete;
  ~Widened() {
    rect_.left += by_;
    rect_.right -= by_;
  }

 private:
  RECT& rect_;
  const long by_;
};

// Draws with a 1-pixel solid pen for one scope.
class SolidPen {
 public:
  SolidPen(HDC dc, COLORREF colour) : pen_(CreatePen(PS_SOLID, 1, colour)), selection_(dc, pen_.get()) {}

 private:
  // Keep pen_ declared before selection_: members are built in declaration order, so swapping them
  // would select a pen that does not exist yet.
  GdiObject<HPEN> pen_;
  Selection selection_;
};

// LineTo leaves out its end point, so Line(dc, x, y, x + 1, y) sets just the pixel (x, y).
void Line(HDC dc, long x1, long y1, long x2, long y2) {
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
}

// With %, negative odd values give -1 and still count as odd.
bool Odd(long value) { return value % 2 != 0; }

}  // namespace

void DrawTransparent(HDC target, long x, long y, long width, long height, IPicture* picture, long sourceX,
                     long sourceY, COLORREF maskColour) {
  short type = PICTYPE_UNINITIALIZED;
  OLE_HANDLE handle = 0;
  // Null pictures, non-bitmap pictures and any picture whose type or handle cannot be read return
  // before a context is made.
  if (!picture || FAILED(picture->get_Type(&type)) || type != PICTYPE_BITMAP || FAILED(picture->get_Handle(&handle)))
    return;
  MemoryDC source(target);
  if (!source) return;
  // OLE_HANDLE is a 32-bit value; it is widened through UINT_PTR before it becomes a bitmap
  // handle.
  source.Select(reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)));
  DrawTransparent(target, x, y, width, height, source.get(), sourceX, sourceY, maskColour);
}

bool GetTextHeight(HANDLE handle, long& averageWidth, long& height) {
  TEXTMETRICA metrics{};
  BOOL done;
  const HWND window = static_cast<HWND>(handle);
  // A handle that IsWindow accepts is measured through the window's own font; anything else is
  // taken as a device context.
  if (IsWindow(window)) {
    const HFONT font = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    const HDC dc = GetDC(window);
    // A window that answers WM_GETFONT with null is measured with the font its context already
    // holds, and nothing is selected or restored.
    const HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
    done = GetTextMetricsA(dc, &metrics);
    if (font) SelectObject(dc, previous);
    ReleaseDC(window, dc);
  } else {
    done = GetTextMetricsA(static_cast<HDC>(handle), &metrics);
  }
  // On failure the two output references keep whatever they held.
  if (!done) return false;
  averageWidth = metrics.tmAveCharWidth;
  height = metrics.tmHeight;
  return true;
}

void DrawRectangle(HDC dc, COLORREF pen, COLORREF brush, const RECT& rect) {
  const SolidPen outline(dc, pen);
  const GdiObject<HBRUSH> fill(CreateSolidBrush(brush));
  const Selection fillSelection(dc, fill.get());
  // Rectangle outlines with the selected pen and fills with the selected brush; the outline lies
  // on the edge pixels, right and bottom exclusive.
  Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
}

void DrawThemedListBack(HDC dc, const RECT& rect, HWND window) {
  // OLE system-colour values with the high bit set; TranslateColor or FillSolid turns them into
  // red-green-blue values.
  constexpr OLE_COLOR kWindowColour = 0x80000005;
  constexpr OLE_COLOR kActiveCaption = 0x80000002;
  if (ThemeAPI::ThemeEnabled()) {
    const ThemeHandle theme(ThemeAPI::OpenThemeData(window, L"Listbox"));
    // A style that has no Listbox class gets a framed, filled rectangle instead.
    if (theme)
      ThemeAPI::DrawThemeBackground(theme.get(), dc, LBCP_BORDER_VSCROLL, LBPSV_NORMAL, &rect, nullptr);
    else
      DrawRectangle(dc, TranslateColor(kActiveCaption), TranslateColor(kWindowColour), rect);
    return;
  }
  FillSolid(dc, rect, kWindowColour);
  // DrawEdge takes a non-const rectangle, so it works on a copy and the caller's rectangle stays
  // as given.
  RECT edge = rect;
  DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
}

ThemeHandle OpenCheckBoxTheme() {
  return ThemeHandle(ThemeAPI::ThemeEnabled() ? ThemeAPI::OpenThemeData(nullptr, L"button") : nullptr);
}

void DrawThemedCheck(HDC dc, const RECT& rect, HTHEME checkBoxTheme, bool checked, bool disabled) {
  // In the check-box state list each disabled state sits three above its normal one, so unchecked
  // normal plus 3 is unchecked disabled.
  const int state = (checked ? CBS_CHECKEDNORMAL : CBS_UNCHECKEDNORMAL) + (disabled ? 3 : 0);
  ThemeAPI::DrawThemeBackground(checkBoxTheme, dc, BP_CHECKBOX, state, &rect, nullptr);
}

void DrawFocusLines(HDC dc, COLORREF colour, const RECT& rect) {
  const SolidPen pen(dc, colour);
  // Each line covers x from left - 1 through right, since LineTo leaves out its end; the bottom
  // line lies on bottom - 1.
  Line(dc, rect.left - 1, rect.top, rect.right + 1, rect.top);
  Line(dc, rect.left - 1, rect.bottom - 1, rect.right + 1, rect.bottom - 1);
}

void DrawDotRect(HDC dc, const RECT& rect, COLORREF colour) {
  const SolidPen pen(dc, colour);
  // For the widened row {3, 3, 103, 20}, the top dots fall on y = 2 and the bottom dots on y = 19,
  // at x = 3, 5, ..., 101.
  for (long x = rect.left; x < rect.right; ++x) {
    if (!Odd(x)) continue;
    Line(dc, x, rect.top - 1, x + 1, rect.top - 1);
    Line(dc, x, rect.bottom - 1, x + 1, rect.bottom - 1);
  }
  // For {3, 3, 103, 20} the side dots fall on x = 3 and x = 102, at y = 3, 5, ..., 19.
  for (long y = rect.top; y < rect.bottom; ++y) {
    if (!Odd(y)) continue;
    Line(dc, rect.left, y, rect.left + 1, y);
    Line(dc, rect.right - 1, y, rect.right, y);
  }
}

void DrawItemBack(HDC dc, RECT& rect, long focusStyle, OLE_COLOR back, COLORREF mark, bool focused) {
  const Widened widened(rect, Widening(focusStyle));
  if (!focused) {
    // Unfocused rows are filled across the widened width in every style, unknown ones included.
    FillSolid(dc, rect, back);
    return;
  }
  switch (focusStyle) {
    case kFocusStand:
      DrawDotRect(dc, rect, mark);
      break;
    case kFocusRectangle:
      DrawRectangle(dc, mark, TranslateColor(back), rect);
      break;
    case kFocusLine:
      DrawFocusLines(dc, mark, rect);
      break;
    // kFocusNone and unknown styles draw nothing at all on a focused unselected row.
    default:
      break;
  }
}

void DrawSelectedItemBack(HDC dc, RECT& rect, long focusStyle, OLE_COLOR highlight, COLORREF mark, bool focused) {
  const Widened widened(rect, Widening(focusStyle));
  if (!focused) {
    FillSolid(dc, rect, highlight);
    return;
  }
  switch (focusStyle) {
    case kFocusStand:
      // The fill leaves out the first and last columns and the last row, where the side and bottom
      // dots go, so the even pixels between those dots keep what was under them.
      FillSolid(dc, RECT{rect.left + 1, rect.top, rect.right - 1, rect.bottom - 1}, highlight);
      DrawDotRect(dc, rect, mark);
      break;
    case kFocusRectangle:
      DrawRectangle(dc, mark, TranslateColor(highlight), rect);
      break;
    case kFocusLine:
      FillSolid(dc, rect, highlight);
      DrawFocusLines(dc, mark, rect);
      break;
    case kFocusNone:
      FillSolid(dc, rect, highlight);
      break;
    // Unknown styles leave a focused selected row untouched, while an unfocused one is still
    // filled.
    default:
      break;
  }
}

}  // namespace albrix

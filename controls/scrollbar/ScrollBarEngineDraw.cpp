// Drawing of the scroll-bar engine: from a 4 x 4-cell skin, with the visual style for scroll
// bars, or in the classic look. Rows of the skin are the states; columns are first arrow,
// second arrow, thumb and grip (in the disabled row: track and pressed track).
#include <vssym32.h>
#include <windows.h>

#include <optional>

#include "DrawTransparent.h"
#include "GdiObject.h"
#include "MemoryDC.h"
#include "PublicFunction.h"
#include "ScrollBarEngine.h"
#include "ThemeAPI.h"
#include "WindowDC.h"

namespace albrix {
namespace {

// These are skin column and row indices. The track and pressed track share columns 2 and 3 with
// the thumb and grip, and they are told apart by using the disabled row.
constexpr long kArrowColumn = 0;
constexpr long kThumbColumn = 2;
constexpr long kGripColumn = 3;
constexpr long kTrackColumn = 2;
constexpr long kPressedTrackColumn = 3;
constexpr long kTrackRow = 3;
constexpr OLE_COLOR kScrollBarColour = 0x80000000;  // COLOR_SCROLLBAR
constexpr OLE_COLOR kFaceColour = 0x8000000F;       // COLOR_BTNFACE

}  // namespace

void ScrollBarEngine::DrawControl(long lState, long lWhice, HDC hdcObj) {
  // An empty part mask draws nothing, and this is what lets callers pass a current part of kNone.
  if (lWhice == kNone) return;
  HDC target = hdcObj;
  std::optional<WindowDC> windowDC;
  if (!target) {
    if (!hwnd_) return;
    // The handle is tested first as a window and then as a device context, so a window that has
    // been destroyed is not drawn into.
    if (IsWindow(static_cast<HWND>(hwnd_))) {
      target = windowDC.emplace(static_cast<HWND>(hwnd_)).get();
    } else if (GetObjectType(hwnd_) == OBJ_DC || GetObjectType(hwnd_) == OBJ_MEMDC) {
      target = static_cast<HDC>(hwnd_);
    } else {
      hwnd_ = nullptr;  // a window that has gone: its number may come back as anything
      return;
    }
  }
  const int width = bar_.right - bar_.left;
  const int height = bar_.bottom - bar_.top;
  {
    // When the bitmap or the buffer cannot be created, nothing is drawn and the target keeps its
    // old contents.
    const GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(target, width, height));
    MemoryDC buffer(target);
    MemoryDC skin(target);
    if (bitmap && buffer) {
      buffer.Select(bitmap.get());
      // Parts not drawn now keep their look.
      BitBlt(buffer.get(), 0, 0, width, height, target, bar_.left, bar_.top, SRCCOPY);
      // HALFTONE makes stretched skin cells average their source pixels instead of dropping them.
      SetStretchBltMode(buffer.get(), HALFTONE);
      if (skin_) skin.Select(skin_);
      const HDC cells = skin_ ? skin.get() : nullptr;

      // The track is recomputed before every drawing, so the arrow length and fold take effect on
      // the next draw.
      ComputeTrack();
      if (lWhice == kAllParts) {
        DrawTrack(lState, cells, buffer.get());
        DrawUpArrow(lState, cells, buffer.get());
        DrawDownArrow(lState, cells, buffer.get());
        // A full disabled drawing leaves out the thumb, so only the arrows and the track show.
        if (lState != kDisabled) DrawThumb(lState, cells, buffer.get(), false);
      } else {
        if (lWhice & (kTrackBefore | kTrackAfter)) DrawTrack(lState, cells, buffer.get());
        // Outside the hot state the track is redrawn under the thumb, which erases the thumb at
        // its old place before it is drawn at the new one.
        if (lWhice & kThumb) DrawThumb(lState, cells, buffer.get(), lState != kHot);
        if (lWhice & kFirstArrow) DrawUpArrow(lState, cells, buffer.get());
        if (lWhice & kSecondArrow) DrawDownArrow(lState, cells, buffer.get());
      }
      BitBlt(target, bar_.left, bar_.top, width, height, buffer.get(), 0, 0, SRCCOPY);
    }
  }
}

RECT ScrollBarEngine::Span(long from, long to) const {
  // The rectangle spans the full thickness across the bar in buffer coordinates, and from-to runs
  // along the bar's axis.
  return axis_ == Axis::Vertical ? RECT{0, from, thickness_, to} : RECT{from, 0, to, thickness_};
}

void ScrollBarEngine::DrawUpArrow(long state, HDC skin, HDC buffer) const {
  DrawArrow(state, skin, buffer, false);
}

void ScrollBarEngine::DrawDownArrow(long state, HDC skin, HDC buffer) const {
  DrawArrow(state, skin, buffer, true);
}

void ScrollBarEngine::DrawArrow(long state, HDC skin, HDC buffer, bool second) const {
  // The second arrow ends at the far end of the bar, so on a bar 200 long with 17-pixel arrows it
  // starts at 183.
  const long start = second ? BarLength() - arrow_ : 0;
  if (skin) {
    // Skin arrows come from column 0 or 1, and the drawing state selects the row.
    CopyCell(buffer, start, arrow_, skin, kArrowColumn + (second ? 1 : 0), state, 0, arrow_);
    return;
  }
  const RECT rect = Span(start, start + arrow_);
  const bool vertical = axis_ == Axis::Vertical;
  if (theme_) {
    const int first = vertical ? ABS_UPNORMAL : ABS_LEFTNORMAL;
    const int last = vertical ? ABS_DOWNNORMAL : ABS_RIGHTNORMAL;
    // The state is added to the group's normal state id. kHot on the up arrow therefore gives
    // ABS_UPHOT, and kDisabled gives ABS_UPDISABLED.
    ThemeAPI::DrawThemeBackground(theme_.get(), buffer, SBP_ARROWBTN,
                                  (second ? last : first) + state, &rect, nullptr);
    return;
  }
  UINT kind = vertical ? (second ? DFCS_SCROLLDOWN : DFCS_SCROLLUP)
                       : (second ? DFCS_SCROLLRIGHT : DFCS_SCROLLLEFT);
  // The classic look marks pressed and disabled but has no hot form.
  if (state == kPressed) kind |= DFCS_FLAT;
  if (state == kDisabled) kind |= DFCS_INACTIVE;
  RECT frame = rect;
  DrawFrameControl(buffer, &frame, DFC_SCROLL, kind);
}

void ScrollBarEngine::DrawTrack(long, HDC skin, HDC buffer) const {
  // The look follows the held part, not the drawing state.
  const bool beforePressed = current_ == kTrackBefore;
  const bool afterPressed = current_ == kTrackAfter;
  if (skin) {
    const long before = beforePressed ? kPressedTrackColumn : kTrackColumn;
    const long after = afterPressed ? kPressedTrackColumn : kTrackColumn;
    // Only one part can be held, so the two columns are equal exactly when no track part is
    // pressed, and then one fill covers the whole track.
    if (before == after) {
      FillFromCell(buffer, trackStart_, trackEnd_, skin, before, kTrackRow, 0, arrow_);
    } else {
      FillFromCell(buffer, trackStart_, thumbStart_, skin, before, kTrackRow, 0, arrow_);
      FillFromCell(buffer, thumbEnd_, trackEnd_, skin, after, kTrackRow, 0, arrow_);
    }
    return;
  }
  const bool vertical = axis_ == Axis::Vertical;
  // The classic and styled track splits at the thumb's start on a vertical bar and at its end on a
  // horizontal one. The thumb span then lies inside one of the halves and is covered when the
  // thumb is drawn.
  const long split = vertical ? thumbStart_ : thumbEnd_;
  const RECT first = Span(trackStart_, split);
  const RECT second = Span(split, trackEnd_);
  if (theme_) {
    // A track that is not held is drawn in the hot track state, never the normal one.
    ThemeAPI::DrawThemeBackground(theme_.get(), buffer,
                                  vertical ? SBP_LOWERTRACKVERT : SBP_LOWERTRACKHORZ,
                                  beforePressed ? SCRBS_PRESSED : SCRBS_HOT, &first, nullptr);
    ThemeAPI::DrawThemeBackground(theme_.get(), buffer,
                                  vertical ? SBP_UPPERTRACKVERT : SBP_UPPERTRACKHORZ,
                                  afterPressed ? SCRBS_PRESSED : SCRBS_HOT, &second, nullptr);
    return;
  }
  FillSolid(buffer, first, kScrollBarColour);
  FillSolid(buffer, second, kScrollBarColour);
}

void ScrollBarEngine::DrawThumb(long state, HDC skin, HDC buffer, bool redrawTrack) {
  // The thumb geometry is recomputed from the current value here, and ThumbStart and ThumbEnd
  // report this result.
  ComputeThumb();
  if (redrawTrack) DrawTrack(state, skin, buffer);
  // With no room for two caps between the arrows, no thumb is drawn. For example, caps of 3 and
  // arrows of 17 on a 40-pixel bar give 6 + 34 = 40, which is not less than 40.
  if (2 * barCopySize_ + 2 * arrow_ >= BarLength()) return;
  if (skin) {
    const long cap = barCopySize_;
    const long cell = arrow_;
    // The thumb is built from its skin cell: the first and last barCopySize_ pixels are copied as
    // caps, and the middle of the cell is stretched or tiled between them.
    CopyCell(buffer, thumbStart_, cap, skin, kThumbColumn, state, 0, cap);
    FillFromCell(buffer, thumbStart_ + cap, thumbEnd_ - cap, skin, kThumbColumn, state, cap,
                 cell - 2 * cap);
    CopyCell(buffer, thumbEnd_ - cap, cap, skin, kThumbColumn, state, cell - cap, cap);
    // The grip is drawn only when the thumb is at least one cell long. It is centred on the thumb
    // and masked with the mask colour.
    if (thumbLength_ >= cell) {
      const long at = thumbStart_ + (thumbLength_ - cell) / 2;
      const bool vertical = axis_ == Axis::Vertical;
      const int cellWidth = vertical ? thickness_ : arrow_;
      const int cellHeight = vertical ? arrow_ : thickness_;
      DrawTransparent(buffer, vertical ? 0 : at, vertical ? at : 0, cellWidth, cellHeight, skin,
                      kGripColumn * cellWidth, state * cellHeight, TranslateColor(maskColor_));
    }
    return;
  }
  const RECT rect = Span(thumbStart_, thumbEnd_);
  if (theme_) {
    const bool vertical = axis_ == Axis::Vertical;
    // The state plus 1 maps kNormal through kDisabled onto SCRBS_NORMAL through SCRBS_DISABLED.
    ThemeAPI::DrawThemeBackground(theme_.get(), buffer,
                                  vertical ? SBP_THUMBBTNVERT : SBP_THUMBBTNHORZ, state + 1,
                                  &rect, nullptr);
    if (thumbLength_ >= arrow_)
      ThemeAPI::DrawThemeBackground(theme_.get(), buffer,
                                    vertical ? SBP_GRIPPERVERT : SBP_GRIPPERHORZ, state + 1,
                                    &rect, nullptr);
    return;
  }
  // The classic thumb is a face-coloured block with a raised edge, and it looks the same in every
  // state.
  FillSolid(buffer, rect, kFaceColour);
  RECT edge = rect;
  DrawEdge(buffer, &edge, EDGE_RAISED, BF_RECT);
}

void ScrollBarEngine::CopyCell(HDC buffer, long at, long span, HDC skin, long column, long row,
                               long offset, long length) const {
  if (span <= 0 || length <= 0) return;
  const bool vertical = axis_ == Axis::Vertical;
  const int cellWidth = vertical ? thickness_ : arrow_;
  const int cellHeight = vertical ? arrow_ : thickness_;
  // The cell's origin in the skin is column times cell width and row times cell height, shifted
  // along the axis by offset. For a vertical bar with 17 by 17 cells, column 2, row 1 and offset 3
  // give a source of (34, 20).
  const int sourceX = column * cellWidth + (vertical ? 0 : offset);
  const int sourceY = row * cellHeight + (vertical ? offset : 0);
  const int x = vertical ? 0 : at;
  const int y = vertical ? at : 0;
  const int width = vertical ? thickness_ : span;
  const int height = vertical ? span : thickness_;
  const int sourceWidth = vertical ? thickness_ : length;
  const int sourceHeight = vertical ? length : thickness_;
  // A copy of the same length is a plain BitBlt, and any other length stretches the source slice
  // over the span.
  if (span == length)
    BitBlt(buffer, x, y, width, height, skin, sourceX, sourceY, SRCCOPY);
  else
    StretchBlt(buffer, x, y, width, height, skin, sourceX, sourceY, sourceWidth, sourceHeight,
               SRCCOPY);
}

void ScrollBarEngine::FillFromCell(HDC buffer, long from, long to, HDC skin, long column,
                                   long row, long offset, long length) const {
  if (to <= from || length <= 0) return;
  if (stretchSkin_) {
    // In stretch mode the whole span is filled from a single stretched slice instead of tiles.
    CopyCell(buffer, from, to - from, skin, column, row, offset, length);
    return;
  }
  // Whole pieces, then the first pixels of one more.
  long at = from;
  for (; at + length <= to; at += length)
    CopyCell(buffer, at, length, skin, column, row, offset, length);
  // For example, filling 20 to 50 with 11-pixel pieces copies at 20 and at 31, then the first 8
  // pixels of the cell at 42. When the pieces end exactly at to, the span is 0 and CopyCell does
  // nothing.
  CopyCell(buffer, at, to - at, skin, column, row, offset, to - at);
}

}  // namespace albrix

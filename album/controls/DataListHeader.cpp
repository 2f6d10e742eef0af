// The grid's header: cells loaded at run time as copies of cell 0, drawn from the skin
// strip (four 20-pixel cells: normal, hot, pressed, sorted) into their persistent images
// whenever their state, size, caption or the skin changes, clicked to ask the host to
// sort, and widened by the grip at a cell's right edge with an inverted line as guide.
#include <cmath>

#include "AnsiText.h"
#include "ControlObjects.h"
#include "DataList.h"
#include "MemoryDC.h"
#include "PictureHelpers.h"

namespace albrix {

namespace {

constexpr int kCustomPointer = 99;
constexpr long kGrip = 3;
constexpr long kSkinCell = 20;
// Window coordinates stay within 16 bits; wider cells would also overflow the header's sum.
constexpr long kMaxCellWidth = 32767;

}  // namespace

// ---- members

STDMETHODIMP DataList::GetHeaderCaption(long index, BSTR* result) {
  if (!result) return E_POINTER;
  // The caption lives in the cell's tag, so any loaded cell, cell 0 included, can be read.
  if (index < 0 || static_cast<size_t>(index) > LastCell()) return RaiseError(9);
  const std::wstring& caption = parts_.Cell(index).Tag();
  *result = SysAllocStringLen(caption.data(), static_cast<UINT>(caption.size()));
  return S_OK;
}

STDMETHODIMP DataList::ClearHeader() {
  // Cell 0 survives RemoveCells, so the per-cell vectors shrink to its one entry and stay parallel
  // to the loaded cells; the row surface then narrows to cell 0's width.
  parts_.RemoveCells();
  minWidths_.resize(1);
  cellEnabled_.resize(1);
  CellResized();
  return S_OK;
}

STDMETHODIMP DataList::UpdateHeader(long index, BSTR caption, long width, VARIANT_BOOL enabled, long minWidth) {
  // An index one past the last cell appends a cell; a later index, or one at kMaxCells, is
  // refused, so cells always load in order without gaps.
  if (index < 0 || index >= kMaxCells || static_cast<size_t>(index) > LastCell() + 1) return RaiseError(9);
  if (width < 0 || width > kMaxCellWidth) return RaiseError(380);
  return LoadOrUpdateCell(index, std::wstring(caption ? caption : L"", SysStringLen(caption)), width,
                          enabled != VARIANT_FALSE, minWidth);
}

// When appending, the parallel vectors grow first so that PaintCell can read the new cell's
// enabled flag; the cell starts where the previous one ends and takes its height.
HRESULT DataList::LoadOrUpdateCell(long index, const std::wstring& caption, long width, bool enabled, long minWidth) {
  if (static_cast<size_t>(index) > LastCell()) {
    cellEnabled_.push_back(enabled);
    minWidths_.push_back(minWidth);
    const PictureBox& before = parts_.Cell(index - 1);
    PictureBox& cell = parts_.AddCell();
    cell.SetTag(caption);
    // Installs the sizing cursor as the cell's icon but leaves the normal pointer showing.
    SetResizePointer(index, false);
    cell.Move(before.Left() + before.Width(), 0, width, before.Height());
    cell.SetVisible(true);
    PaintCell(index);
    CellResized();
    return S_OK;
  }
  // On an update, an empty caption keeps the old one, so a width-only update need not repeat the
  // caption.
  cellEnabled_[index] = enabled;
  minWidths_[index] = minWidth;
  PictureBox& cell = parts_.Cell(index);
  if (!caption.empty()) cell.SetTag(caption);
  cell.SetWidth(width);
  PaintCell(index);
  // Every later cell slides to follow the resized one: with cell 1 at 42 widened from 100 to 150,
  // cell 2 moves from 142 to 192.
  for (size_t j = index + 1; j <= LastCell(); ++j) {
    const PictureBox& before = parts_.Cell(j - 1);
    parts_.Cell(j).SetLeft(before.Left() + before.Width());
  }
  CellResized();
  return S_OK;
}

STDMETHODIMP DataList::put_SortIndex(short value) {
  // A value of -1 means no sorted column; the old sorted cell reverts to normal before the new one
  // is drawn sorted.
  if (value < -1 || value >= kMaxCells) return RaiseError(9);
  if (value == sortIndex_) return S_OK;
  if (sortIndex_ >= 0) SetCellState(sortIndex_, kNormal);
  sortIndex_ = value;
  if (sortIndex_ >= 0) SetCellState(sortIndex_, kSorted);
  return S_OK;
}

void DataList::ApplyShowHeader() {
  PictureBox& first = parts_.Cell(0);
  first.SetVisible(showHeader_);
  first.SetHeight(showHeader_ ? DataListParts::kHeaderHeight : 0);
  // The row surface takes the header's width, or the frame's without a header, now rather
  // than at the next resize of the grid.
  CellResized();
  if (Showing()) FrameResized();
}

// ---- drawing

void DataList::SetCellState(int index, int state) {
  // The state is kept even for a cell that is not yet loaded, so a sort index set before its
  // column appears shows once that cell is painted.
  states_[index] = state;
  if (static_cast<size_t>(index) <= LastCell()) PaintCell(index);
}

// Without a skin a cell keeps its design look and shows no caption.
void DataList::PaintCell(int index) {
  HBITMAP skin = BitmapOf(skin_.get());
  PictureBox& cell = parts_.Cell(index);
  if (!cell.Window()) return;
  cell.Cls();
  if (!skin) return;
  HDC dc = cell.hDC();
  // Each state picks a 20-pixel column of the skin: state n reads x from 20n to 20n + 19.
  const long width = cell.Width(), height = DataListParts::kHeaderHeight, x = kSkinCell * states_[index];
  {
    MemoryDC source(dc);
    source.Select(skin);
    // The two-pixel left and right edges are copied as they are and only the inner 16 columns
    // stretch, so a 100-pixel cell maps skin columns 2..17 onto 96 pixels.
    StretchBlt(dc, 0, 0, 2, height, source.get(), x, 0, 2, height, SRCCOPY);
    StretchBlt(dc, 2, 0, width - 4, height, source.get(), x + 2, 0, kSkinCell - 4, height, SRCCOPY);
    StretchBlt(dc, width - 2, 0, 2, height, source.get(), x + kSkinCell - 2, 0, 2, height, SRCCOPY);
  }
  RECT inside;
  GetClientRect(cell.Window(), &inside);
  InflateRect(&inside, -3, 0);
  const std::string caption = ToAnsi(cell.Tag());
  // A cell that cannot be resized centres its caption; a resizable cell aligns it left.
  const UINT align = cellEnabled_[index] ? 0 : DT_CENTER;
  DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &inside,
            DT_SINGLELINE | DT_VCENTER | DT_WORD_ELLIPSIS | DT_NOPREFIX | align);
  cell.Refresh();
}

// ---- mouse

bool DataList::ShowsResizePointer(int index) const { return parts_.Cell(index).MousePointer() == kCustomPointer; }

// The cell's mouse pointer doubles as the resize flag: the custom pointer shows the sizing icon
// set here and tells the mouse handlers that the grip is active.
void DataList::SetResizePointer(int index, bool resize) {
  PictureBox& cell = parts_.Cell(index);
  cell.SetMouseIcon(LoadCursor(nullptr, IDC_SIZEWE));
  if (ShowsResizePointer(index) != resize) cell.SetMousePointer(resize ? kCustomPointer : 0);
}

// The screen x of a position in a cell.
long DataList::ScreenXOf(int index, double x) const {
  // Adds the frame's screen left, the surface's offset in the frame and the cell's offset in the
  // surface.
  RECT frame;
  GetWindowRect(parts_.Frame().Window(), &frame);
  return std::lrint(x + frame.left + parts_.Cell(index).Left() + parts_.Box().Left());
}

void DataList::ShowResizeLine(long screenX) {
  RECT frame;
  GetWindowRect(parts_.Frame().Window(), &frame);
  DrawResizeLine(RECT{screenX, frame.top, screenX, frame.bottom}, resizeLine_, GetSysColor(COLOR_WINDOWTEXT));
}

void DataList::HideResizeLine() {
  if (resizeLine_.bottom > resizeLine_.top) DrawResizeLine(RECT{}, resizeLine_, GetSysColor(COLOR_WINDOWTEXT));
}

void DataList::CellMouseMove(int index, short button, double x, double y) {
  PictureBox& cell = parts_.Cell(index);
  const double width = cell.Width(), height = cell.Height();
  // Inside the cell, short of the 3-pixel grip, capture keeps mouse moves coming so the hot look
  // can be dropped when the pointer leaves.
  if (x >= 0 && x <= width - kGrip && y >= 0 && y <= height) {
    SetCapture(cell.Window());
    if (button == 0 && states_[index] != kHot) SetCellState(index, kHot);
  } else if (!ShowsResizePointer(index)) {
    if (GetCapture() == cell.Window()) ReleaseCapture();
    if (states_[index] != kNormal) SetCellState(index, index == sortIndex_ ? kSorted : kNormal);
  }
  if (button == 1) {
    if (ShowsResizePointer(index) && cellEnabled_[index]) {
      RECT frame;
      GetWindowRect(parts_.Frame().Window(), &frame);
      const long screenX = ScreenXOf(index, x);
      // The guide follows only while it stays inside the frame and right of the cell's minimum
      // width.
      if (screenX < frame.right && x > minWidths_[index]) ShowResizeLine(screenX);
    }
  } else if (cellEnabled_[index]) {
    // With no button down, the pointer switches to sizing only over the last three pixels of a
    // resizable cell.
    SetResizePointer(index, x > width - kGrip);
  }
}

void DataList::CellMouseDown(int index, short button, double x) {
  if (button != 1) return;
  if (!ShowsResizePointer(index)) {
    SetCellState(index, kPressed);
  } else {
    ShowResizeLine(ScreenXOf(index, x));
  }
}

void DataList::CellMouseUp(int index, double x) {
  if (!ShowsResizePointer(index)) return;
  HideResizeLine();
  if (LastCell() < 1) return;  // no flexible column to widen
  // The drop position becomes the width, never below this cell's minimum. Cell 1 takes it, but
  // never less than the width the fixed cells leave, which also becomes its minimum: with 300
  // left, a drop at 250 gives 300 and a drop at 420 gives 420.
  const double widened = x < minWidths_[index] ? minWidths_[index] : x;
  const long rest = RestWidth();
  LoadOrUpdateCell(1, parts_.Cell(1).Tag(), widened >= rest ? std::lrint(widened) : rest, true, rest);
  Refresh();
}

void DataList::CellClick(int index) {
  // No sort request is raised while the grid is empty or when the click ends a resize.
  if (RecordCount() == 0 || ShowsResizePointer(index)) return;
  long which = index;
  RaiseEvent(kHeaderClick, which);
}

}  // namespace albrix

// The grid's layout: the bars along the right and bottom edges, the row frame filling the
// rest, the row surface as wide as the header, and the vertical bar's range from the records.
#include <cmath>

#include "DataList.h"

namespace albrix {

namespace {

VARIANT Long(long value) {
  VARIANT v;
  V_VT(&v) = VT_I4;
  V_I4(&v) = value;
  return v;
}

}  // namespace

long DataList::BarValue(ControlPart& bar) const {
  VARIANT v;
  VariantInit(&v);
  if (FAILED(bar.Get(L"Value", &v)) || FAILED(VariantChangeType(&v, &v, 0, VT_I4))) return 0;
  return V_I4(&v);
}

void DataList::SetBarLong(ControlPart& bar, const wchar_t* member, long value) { bar.Put(member, Long(value)); }

void DataList::ArrangeBars() {
  if (!Showing()) return;
  RECT client;
  GetClientRect(Window(), &client);
  ControlPart &vs = parts_.VSBar(), &hs = parts_.HSBar();
  const long width = vs.Visible() ? client.right - vs.Width() : client.right;
  hs.Move(0, client.bottom - hs.Height(), width, hs.Height());
  const long height = hs.Visible() ? client.bottom - hs.Height() : client.bottom;
  vs.Move(client.right - vs.Width(), 0, vs.Width(), height);
  parts_.Frame().Move(0, 0, width, height);
}

void DataList::SetBarVisible(ControlPart& bar, bool visible) {
  if (bar.Visible() == visible) return;
  bar.SetVisible(visible);
  if (&bar == &parts_.HSBar() && !visible) SetBarLong(bar, L"Value", 0);
  if (&bar == &parts_.VSBar() && focused_) WatchWheel(visible);
  ArrangeBars();
}

// The width the fixed cells 0, 2 and 3 leave to cell 1 in the row frame.
long DataList::RestWidth() const {
  double rest = parts_.Frame().ScaleWidth();
  for (size_t i = 0; i <= LastCell(); ++i)
    if (i != 1) rest -= parts_.Cell(i).Width();
  return std::lrint(rest);
}

void DataList::FrameResized() {
  PictureBox &frame = parts_.Frame(), &box = parts_.Box();
  box.SetHeight(frame.Height());
  // A frame lower than the header holds no row: its page is 0, not a negative one.
  const long page = std::lrint(frame.ScaleHeight() - DataListParts::kHeaderHeight) / kRowHeight;
  page_ = page > 0 ? page : 0;
  SetBarLong(parts_.VSBar(), L"LargeChange", page_);
  if (showHeader_) {
    if (LastCell() == 0) return;
    const long rest = RestWidth();
    if (parts_.Cell(1).Width() < rest) LoadOrUpdateCell(1, L"", rest, true, minWidths_[1]);
  } else {
    box.SetWidth(std::lrint(frame.ScaleWidth()));
  }
  BoxResized();
  // The bar's range follows the page size, so the last records stay reachable.
  ApplyRecordsToBar();
  DrawRows();
}

void DataList::CellResized() {
  if (!showHeader_) return;
  long width = 0;
  for (size_t i = 0; i <= LastCell(); ++i) width += parts_.Cell(i).Width();
  parts_.Box().SetWidth(width);
}

void DataList::BoxResized() {
  PictureBox &frame = parts_.Frame(), &box = parts_.Box();
  ControlPart& bar = parts_.HSBar();
  if (box.Width() > frame.Width()) {
    SetBarLong(bar, L"Max", box.Width() - frame.Width());
    SetBarVisible(bar, true);
  } else {
    box.SetLeft(0);
    SetBarVisible(bar, false);
  }
}

void DataList::ApplyRecordsToBar() {
  if (!Showing()) return;
  ControlPart& bar = parts_.VSBar();
  const long count = RecordCount();
  if (page_ < count) {
    SetBarVisible(bar, true);
    SetBarLong(bar, L"Max", count - page_);
  } else {
    SetBarVisible(bar, false);
    SetBarLong(bar, L"Max", count);
  }
}

void DataList::WatchWheel(bool watch) {
  ControlPart& bar = parts_.VSBar();
  LONG handle = watch && bar.Visible() && Window() ? static_cast<LONG>(reinterpret_cast<LONG_PTR>(Window())) : 0;
  VARIANT arg;
  V_VT(&arg) = VT_I4 | VT_BYREF;
  V_I4REF(&arg) = &handle;
  bar.Call(L"WatchWheel", {arg});  // failures (nothing watched yet) are of no concern
}

}  // namespace albrix

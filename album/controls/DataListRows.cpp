// The grid's rows: drawn into the row surface's persistent image when the records, the
// scroll position or the selection change; painting only shows that image.
#include <cmath>
#include <cstdio>

#include "AnsiText.h"
#include "DataError.h"
#include "DataList.h"
#include "DrawHelpers.h"
#include "PublicFunction.h"

namespace albrix {

namespace {

// Cells cut long text with an ellipsis; quantities align right and are never cut.
constexpr UINT kCellText = DT_SINGLELINE | DT_VCENTER | DT_WORD_ELLIPSIS | DT_NOPREFIX;
constexpr UINT kQuantityText = DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX;

void DrawCellText(HDC dc, const std::wstring& text, RECT rect, UINT flags) {
  const std::string ansi = ToAnsi(text);
  DrawTextA(dc, ansi.c_str(), static_cast<int>(ansi.size()), &rect, flags);
}

// "yyyy-mm-dd"; a value that is no date shows as its text.
std::wstring DateText(const FieldValue& value) {
  Date date;
  if (value.GetKind() == FieldValue::Kind::Date) {
    date = value.AsDate();
  } else if (value.GetKind() != FieldValue::Kind::Text || !FieldValue::ParseDate(ToAnsi(value.AsText()), date)) {
    return value.AsText();
  }
  wchar_t text[16];
  // Year, month and day are zero-padded to four, two and two digits.
  swprintf(text, 16, L"%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

// Tens of thousands with two decimals; a value that is no number shows as its text.
std::wstring QuantityText(const FieldValue& value) {
  double pieces = 0;
  try {
    if (value.IsNull()) return L"";
    pieces = value.AsNumber();
  } catch (const DataError&) {
    return value.AsText();
  }
  wchar_t text[64];
  // The stored count is divided by 10000, so 123456 shows as 12.35.
  swprintf(text, 64, L"%.2f", pieces / 10000);
  return text;
}

std::wstring PlainText(const FieldValue& value) {
  // Binary fields show nothing rather than their bytes as text.
  return value.GetKind() == FieldValue::Kind::Bytes ? std::wstring() : value.AsText();
}

}  // namespace

Recordset* DataList::OpenRecords() const { return records_ && records_->IsOpen() ? records_.get() : nullptr; }

long DataList::RecordCount() const {
  Recordset* records = OpenRecords();
  return records ? records->RecordCount() : 0;
}

HRESULT DataList::DrawRows() {
  if (!Showing()) return S_OK;
  // With a header but only cell 0 loaded there are no columns to draw into, so the surface is left
  // as it is.
  if (showHeader_ && LastCell() == 0) return S_OK;
  PictureBox& box = parts_.Box();
  HDC dc = box.hDC();
  RECT client;
  GetClientRect(box.Window(), &client);
  FillRectColor(dc, client, TranslateColor(backColor_));
  const long headerHeight = HeaderHeight();
  const COLORREF stripe = TranslateColor(backColor1_), line = TranslateColor(lineColor_);
  // Rows are drawn over the whole surface whether or not there are records: a surface 10 rows high
  // gets 9, every odd one striped, each ending in a one-pixel line.
  for (long i = 1; i <= client.bottom / kRowHeight - 1; ++i) {
    const long top = headerHeight + kRowHeight * (i - 1), bottom = top + kRowHeight - 1;
    if (i % 2 == 1) FillRectColor(dc, RECT{0, top, client.right, bottom}, stripe);
    FillRectColor(dc, RECT{0, bottom, client.right, bottom + 1}, line);
  }
  if (showHeader_) {
    // Column lines start below the header, at each cell's left edge from cell 1 on.
    for (size_t i = 1; i <= LastCell(); ++i) {
      const PictureBox& cell = parts_.Cell(i);
      FillRectColor(dc, RECT{cell.Left(), cell.Height(), cell.Left() + 1, client.bottom}, line);
    }
  }
  HRESULT result = S_OK;
  if (Recordset* records = OpenRecords()) {
    try {
      if (records->RecordCount() != 0) {
        const long first = BarValue(parts_.VSBar());
        // The vertical bar's value is the first record shown; page_ + 1 rows are drawn so that a
        // partly visible last row is filled too.
        records->Move(first);
        for (long i = 1; i <= page_ + 1 && !records->Eof(); ++i) {
          // Record first + i - 1 sits on row i, so that row is selected when this number equals
          // selected_.
          DrawRecord(dc, *records, headerHeight + kRowHeight * (i - 1), first + i == selected_ + 1);
          records->MoveNext();
        }
      }
    } catch (const DataError& e) {
      // A failing record set still leaves the rows drawn so far, and the refresh below shows them.
      result = RaiseError(3265, L"DataList", e.Description());
    }
  }
  box.Refresh();
  return result;
}

void DataList::DrawRecord(HDC dc, Recordset& records, long top, bool selected) {
  const long bottom = top + kRowHeight - 1;
  const Fields fields = records.Fields();
  // Selected text takes the second fore colour, which is restored at the end on both the DC and
  // the surface.
  if (selected) SetTextColor(dc, TranslateColor(foreColor1_));
  if (!showHeader_) {
    RECT r{0, top, parts_.Box().Width(), bottom};
    DrawCellText(dc, PlainText(fields.Item(1).Value()), r, kCellText);
  } else {
    auto span = [&](size_t cell, long inset) {
      const PictureBox& c = parts_.Cell(cell);
      return RECT{c.Left() + inset, top, c.Left() + c.Width() - inset, bottom};
    };
    const PictureBox& first = parts_.Cell(0);
    // Cell 0's text keeps six pixels from each side; the other columns keep three.
    DrawCellText(dc, PlainText(fields.Item(L"序号").Value()), RECT{first.Left() + 6, top, first.Width() - 6, bottom},
                 kCellText);
    if (LastCell() >= 1) {
      GdiObject<HFONT> bold;
      HGDIOBJ old = nullptr;
      // The selected row's name is bold: a bold copy of the surface font is selected for that one
      // text only.
      if (selected) {
        FontSpec spec = parts_.Box().Font();
        spec.bold = true;
        bold = spec.Create();
        old = SelectObject(dc, bold.get());
      }
      DrawCellText(dc, PlainText(fields.Item(L"名称").Value()), span(1, 3), kCellText);
      if (old) SelectObject(dc, old);
    }
    if (LastCell() >= 2)
      DrawCellText(dc, DateText(fields.Item(L"发行时间").Value()), span(2, 3), kCellText | DT_CENTER);
    if (LastCell() >= 3) DrawCellText(dc, QuantityText(fields.Item(L"发行数量").Value()), span(3, 3), kQuantityText);
  }
  if (selected) {
    SetTextColor(dc, TranslateColor(foreColor_));
    parts_.Box().SetForeColor(TranslateColor(foreColor_));
  }
}

void DataList::SelectRow(double y) {
  Recordset* records = OpenRecords();
  if (!records) return;
  // The row under y counts from the bar's first shown record: with the bar at 5 and y in the third
  // row below the header, row 7 is picked.
  const long row = BarValue(parts_.VSBar()) + std::lrint(y - (showHeader_ ? HeaderHeight() : 0)) / kRowHeight;
  try {
    // A click outside the records, or on the row already selected, changes nothing.
    if (row < 0 || row >= records->RecordCount() || row == selected_) return;
    selected_ = row;
    // The rows are redrawn before the set moves to the chosen row, because DrawRows moves the set
    // itself.
    DrawRows();
    records->Move(row);
    long id = static_cast<long>(records->Fields().Item(L"id").Value().AsInteger());
    RaiseEvent(kSelectItem, id);
  } catch (const DataError&) {
    // a record set without ids selects without telling the host
  }
}

}  // namespace albrix

#pragma once
// A record list grid on a form of the window runtime, over record sets of the sample's JT
// catalogue, with what the tests read back: the rows drawn (through WM_PRINTCLIENT into a
// memory bitmap), the header cells, the scroll bars' windows and the grid's events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AlbumControls.h"
#include "Catalogue.h"
#include "ControlPart.h"
#include "DataFiles.h"
#include "DesignData.h"
#include "DispatchCalls.h"
#include "Form.h"
#include "GdiObject.h"
#include "RecordsetObject.h"

namespace albrix::test {

// Member identifiers of the grid's interface.
constexpr DISPID kBackColor = 0x6803000D, kForeColor = 0x6803000C, kBackColor1 = 0x6803000B, kForeColor1 = 0x6803000A,
                 kLineColor = 0x68030007, kSkin = 0x68030004, kSortIndex = 0x68030003, kRecords = 0x68030002,
                 kSelected = 0x68030001, kShowHeader = 0x68030000, kGetHeaderCaption = 0x60030024,
                 kClearHeader = 0x60030025, kUpdateHeader = 0x60030026, kRefresh = 0x60030027;

constexpr COLORREF kBack = RGB(255, 255, 255), kStripe = RGB(208, 224, 240), kLine = RGB(255, 0, 0),
                   kText = RGB(0, 0, 0), kSelectedText = RGB(0, 160, 0);
// The test skin strip: one colour per state (normal, hot, pressed, sorted).
constexpr COLORREF kStateColour[4] = {RGB(200, 200, 200), RGB(250, 220, 120), RGB(120, 120, 220), RGB(120, 200, 120)};

// A copy of a window's client area, read back pixel by pixel.
class Snapshot {
 public:
  explicit Snapshot(HWND window);
  Snapshot(const Snapshot&) = delete;
  Snapshot& operator=(const Snapshot&) = delete;
  ~Snapshot();
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
  // Pixels of `colour` in the rectangle.
  int Count(const RECT& r, COLORREF colour) const;
  int Width() const { return size_.cx; }
  int Height() const { return size_.cy; }

 private:
  HDC dc_;
  GdiObject<HBITMAP> bitmap_;
  HGDIOBJ old_;
  SIZE size_;
};

class GridForm : public Form {
 public:
  GridForm(long width, long height, const std::wstring& saved);
  std::vector<std::wstring> events;  // "SelectItem 7", "HeaderClick 2", "MouseDown 1" ...
};

class DataListTest : public ::testing::Test {
 protected:
  static constexpr long kWidth = 400, kHeight = 306;  // a frame of 306: 14 full rows and the 15th at the bottom

  void SetUp() override;
  void TearDown() override;
  void MakeForm(long width = kWidth, long height = kHeight, const std::wstring& saved = L"");

  IDispatch* Grid() const { return grid_->Object(); }
  HWND GridWindow() const { return grid_->Window(); }
  // The catalogue's four header cells: 42, 200, 68 and 70 pixels.
  void SetUpHeader();
  CallResult UpdateHeader(long index, const wchar_t* caption, long width, bool enabled, long minWidth);
  // The first n issues of the JT list as a record set object; none for n < 0.
  ComRef<IDispatch> Issues(long n);
  CallResult Assign(IDispatch* records);
  void ShowIssues(long n);
  CallResult Call(DISPID id);
  long GetLong(DISPID id);
  void PutLong(DISPID id, long value);

  HWND Frame() const;
  HWND Box() const;
  HWND Cell(int index) const;
  HWND VerticalBar() const;
  HWND HorizontalBar() const;
  RECT PlaceIn(HWND window, HWND parent) const;

  // Rows, counted from 1, in the row surface's coordinates.
  long RowTop(int row, bool header = true) const { return (header ? 22 : 0) + 19 * (row - 1); }
  // Inside the name column of a row, clear of its lines.
  RECT NameCell(int row) const;
  void PressRow(int row, UINT message = WM_LBUTTONDOWN);
  // The id that a press on `row` raises SelectItem with; 0 when it raises none.
  long SelectedBy(int row);
  // Turns the wheel one notch toward the user, `notches` times, over the focused grid.
  void Wheel(int notches);
  void Focus();

  Catalogue catalogue_;
  std::unique_ptr<GridForm> form_;
  ControlPart* grid_ = nullptr;
};

}  // namespace albrix::test

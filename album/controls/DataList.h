#pragma once
// The album's record list grid: the records of a record set as 19-pixel rows under a row
// of skinned header cells that the user clicks (the host sorts) and, where a cell allows
// it, widens by its grip; a hosted vmVSBar pages through the records and a vmHSBar
// scrolls the columns sideways. With the header shown it draws the catalogue's four list
// fields ("序号", "名称", "发行时间", "发行数量"); with it hidden, each record's second field.
// It never queries a database: the host hands it a record set object (Records), refreshes
// it and answers HeaderClick and SelectItem.
#include <array>
#include <memory>
#include <vector>

#include "Albrix.h"
#include "ComRef.h"
#include "DataListParts.h"
#include "DispatchControl.h"
#include "KeyAsciiReader.h"
#include "Recordset.h"

namespace albrix {

class DataList final : public DispatchControl<_DataList> {
 public:
  DataList();

  STDMETHODIMP get_BackColor(long* value) override;
  STDMETHODIMP put_BackColor(long value) override;
  STDMETHODIMP get_ForeColor(long* value) override;
  STDMETHODIMP put_ForeColor(long value) override;
  STDMETHODIMP get_BackColor1(long* value) override;
  STDMETHODIMP put_BackColor1(long value) override;
  STDMETHODIMP get_ForeColor1(long* value) override;
  STDMETHODIMP put_ForeColor1(long value) override;
  STDMETHODIMP get_BackBitmap(IPictureDisp** value) override;
  STDMETHODIMP put_BackBitmap(IPictureDisp* value) override;
  STDMETHODIMP putref_BackBitmap(IPictureDisp* value) override;
  STDMETHODIMP get_UseGridColor(VARIANT_BOOL* value) override;
  STDMETHODIMP put_UseGridColor(VARIANT_BOOL value) override;
  STDMETHODIMP get_LineColor(long* value) override;
  STDMETHODIMP put_LineColor(long value) override;
  STDMETHODIMP GetHeaderCaption(long index, BSTR* result) override;
  STDMETHODIMP ClearHeader() override;
  STDMETHODIMP UpdateHeader(long index, BSTR caption, long width, VARIANT_BOOL enabled, long minWidth) override;
  STDMETHODIMP get_Enabled(VARIANT_BOOL* value) override;
  STDMETHODIMP put_Enabled(VARIANT_BOOL value) override;
  STDMETHODIMP get_Font(IFontDisp** value) override;
  STDMETHODIMP put_Font(IFontDisp* value) override;
  STDMETHODIMP putref_Font(IFontDisp* value) override;
  STDMETHODIMP Refresh() override;
  STDMETHODIMP get_Skin(IPictureDisp** value) override;
  STDMETHODIMP put_Skin(IPictureDisp* value) override;
  STDMETHODIMP putref_Skin(IPictureDisp* value) override;
  STDMETHODIMP put_SortIndex(short value) override;
  STDMETHODIMP get_Records(IDispatch** value) override;
  STDMETHODIMP put_Records(IDispatch* value) override;
  STDMETHODIMP putref_Records(IDispatch* value) override;
  STDMETHODIMP get_Selected(long* value) override;
  STDMETHODIMP get_ShowHeader(VARIANT_BOOL* value) override;
  STDMETHODIMP put_ShowHeader(VARIANT_BOOL value) override;

  static constexpr long kRowHeight = 19;

 private:
  enum EventId : DISPID {
    kKeyDown = 1,
    kKeyPress,
    kKeyUp,
    kMouseDown,
    kMouseMove,
    kMouseUp,
    kHeaderClick,
    kSelectItem
  };
  enum CellState { kNormal = 0, kHot = 1, kPressed = 2, kSorted = 3 };
  static constexpr int kMaxCells = 4;

  void InitProperties() override;
  void ReadProperties(IPropertyBag* bag) override;
  void WriteProperties(IPropertyBag* bag) override;
  LRESULT WindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp) override;
  void Paint(HDC dc, const RECT& bounds) override;
  void Resize() override;
  void Terminate() override;
  void RaiseKeyOrMouse(UINT message, WPARAM wp, LPARAM lp);

  // Events of the parts.
  void OnPartEvent(PartEvent& e);
  void OnCellEvent(int index, PartEvent& e);

  // Rows (DataListRows.cpp): drawn into the row surface's persistent image.
  bool Showing() const { return parts_.Frame().Window() != nullptr; }
  long HeaderHeight() const { return parts_.Cell(0).Height(); }
  size_t LastCell() const { return parts_.CellCount() - 1; }
  // A record set that is open, or none.
  Recordset* OpenRecords() const;
  long RecordCount() const;
  HRESULT DrawRows();
  void DrawRecord(HDC dc, Recordset& records, long top, bool selected);
  void SelectRow(double y);

  // Layout (DataListLayout.cpp).
  void ArrangeBars();
  void SetBarVisible(ControlPart& bar, bool visible);
  void FrameResized();
  void CellResized();
  void BoxResized();
  void ApplyRecordsToBar();
  void WatchWheel(bool watch);
  long RestWidth() const;
  long BarValue(ControlPart& bar) const;
  void SetBarLong(ControlPart& bar, const wchar_t* member, long value);

  // Header (DataListHeader.cpp).
  HRESULT LoadOrUpdateCell(long index, const std::wstring& caption, long width, bool enabled, long minWidth);
  void SetCellState(int index, int state);
  void PaintCell(int index);
  void CellMouseMove(int index, short button, double x, double y);
  void CellMouseDown(int index, short button, double x);
  void CellMouseUp(int index, double x);
  void CellClick(int index);
  long ScreenXOf(int index, double x) const;
  void ShowResizeLine(long screenX);
  void HideResizeLine();
  bool ShowsResizePointer(int index) const;
  void SetResizePointer(int index, bool resize);
  void ApplyShowHeader();

  long backColor_ = 0, foreColor_ = 0, backColor1_ = 0, foreColor1_ = 0, lineColor_ = 0;
  bool useGridColor_ = false;
  bool enabled_ = true;
  bool showHeader_ = true;
  KeyAsciiReader keyAscii_;
  bool focused_ = false;  // the wheel follows the vertical bar while the grid has the focus
  ComRef<IPictureDisp> backBitmap_;
  ComRef<IPictureDisp> skin_;
  ComRef<IFontDisp> font_;
  ComRef<IDispatch> recordsObject_;
  RecordsetPtr records_;
  long selected_ = -1;
  long page_ = 0;  // whole rows below the header: the vertical bar's LargeChange
  std::vector<long> minWidths_;
  std::vector<bool> cellEnabled_;
  std::array<int, kMaxCells> states_{};
  short sortIndex_ = -1;
  RECT resizeLine_{};  // on the screen; empty when none shows
  DataListParts parts_;
};

}  // namespace albrix

/*
 * Implements the DataList grid's lifecycle, window messages, part events and properties. The
 * constructor applies InitProperties at once, and ReadProperties starts from it again when the
 * control is loaded. WM_CREATE builds the hosted parts on the grid's window and lays them out.
 * After that, every event from a part arrives through OnPartEvent and is routed to the matching
 * cell, bar, frame or box handler. Property puts run inside Guarded and report through
 * PropertyChanged.
 */
#include "DataList.h"

#include "ControlObjects.h"
#include "KeyState.h"
#include "RecordsetObject.h"

namespace albrix {

namespace {

// The Find result is dereferenced directly, so CLSID_DataList must be listed in the library's
// class table.
const ControlClass& DataListClass() { return *ThisLibrary().Find(CLSID_DataList); }

constexpr long kFirstCellMinWidth = 30;

}  // namespace

// minWidths_ and cellEnabled_ start with one entry, for cell 0: a minimum width of 30, enabled.
// parts_ is given a callback into OnPartEvent, so events from the parts reach this object.
DataList::DataList()
    : DispatchControl(DataListClass(), SIZE{300, 200}),
      minWidths_{kFirstCellMinWidth},
      cellEnabled_{true},
      parts_([this](PartEvent& e) { OnPartEvent(e); }) {
  // Whole from creation: an object a script creates gets no InitNew or Load.
  InitProperties();
}

// ---- lifecycle

void DataList::InitProperties() {
  // Colours reset to 0 and both pictures to empty objects, never null. The font is a copy of the
  // ambient font, or a default FontSpec font when there is none. The selection is cleared and the
  // header state applied.
  backColor_ = foreColor_ = backColor1_ = foreColor1_ = lineColor_ = 0;
  backBitmap_ = EmptyPicture();
  skin_ = EmptyPicture();
  useGridColor_ = false;
  // A copy, so a container that changes its ambient font object later does not change the grid's
  // font.
  font_ = CopyOfFont(AmbientFont().get());
  if (!font_) font_ = ComRef<IFontDisp>::Adopt(FontSpec{}.CreateFontDisp());
  selected_ = -1;
  showHeader_ = true;
  ApplyShowHeader();
}

// Starting from the defaults means a key missing from the bag keeps its InitProperties value. A
// picture or font that cannot be read leaves the default object in place instead of null.
void DataList::ReadProperties(IPropertyBag* bag) {
  InitProperties();
  backColor_ = ReadLong(bag, L"BackColor", 0);
  foreColor_ = ReadLong(bag, L"ForeColor", 0);
  backColor1_ = ReadLong(bag, L"BackColor1", 0);
  foreColor1_ = ReadLong(bag, L"ForeColor1", 0);
  if (ComRef<IPictureDisp> picture = ReadPicture(bag, L"BackBitmap", false)) backBitmap_ = picture;
  useGridColor_ = ReadBool(bag, L"UseGridColor", false);
  lineColor_ = ReadLong(bag, L"LineColor", 0);
  // Going through put_Enabled also enables or disables the window when one already exists.
  put_Enabled(ReadBool(bag, L"Enabled", true) ? VARIANT_TRUE : VARIANT_FALSE);
  if (ComRef<IFontDisp> font = CopyOfFont(ReadObject(bag, L"Font", nullptr).get())) font_ = font;
  if (ComRef<IPictureDisp> picture = ReadPicture(bag, L"Skin", false)) skin_ = picture;
  selected_ = -1;
  // Applied as the put applies it: stored only, it would leave an empty cell 0 over rows
  // that start at the top.
  showHeader_ = ReadBool(bag, L"ShowHeader", true);
  ApplyShowHeader();
}

void DataList::WriteProperties(IPropertyBag* bag) {
  WriteLong(bag, L"BackColor", backColor_);
  WriteLong(bag, L"ForeColor", foreColor_);
  WriteLong(bag, L"BackColor1", backColor1_);
  WriteLong(bag, L"ForeColor1", foreColor1_);
  // An empty picture is not written, and it reads back as the default empty picture.
  if (PictureType(backBitmap_.get()) != PICTYPE_NONE) WriteObject(bag, L"BackBitmap", backBitmap_.get());
  WriteBool(bag, L"UseGridColor", useGridColor_);
  WriteLong(bag, L"LineColor", lineColor_);
  WriteBool(bag, L"Enabled", enabled_);
  WriteObject(bag, L"Font", font_.get());
  if (PictureType(skin_.get()) != PICTYPE_NONE) WriteObject(bag, L"Skin", skin_.get());
  WriteBool(bag, L"ShowHeader", showHeader_);
}

// The header cells are cleared while the parts still exist, and the parts are destroyed after
// them.
void DataList::Terminate() {
  ClearHeader();
  parts_.Destroy();
}

LRESULT DataList::WindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  switch (message) {
    case WM_CREATE:
      // WS_CLIPCHILDREN keeps the grid's background fill from painting over its hosted parts.
      SetWindowLongPtrW(window, GWL_STYLE, GetWindowLongPtrW(window, GWL_STYLE) | WS_CLIPCHILDREN);
      // A disabled state set before the window existed takes effect here.
      if (!enabled_) EnableWindow(window, FALSE);
      parts_.Create(window);
      // After the cells are painted, the order is: bars arranged, the frame's and the cells' sizes
      // applied, then the record count given to the vertical bar.
      for (size_t i = 0; i < parts_.CellCount(); ++i) PaintCell(static_cast<int>(i));
      ArrangeBars();
      FrameResized();
      CellResized();
      ApplyRecordsToBar();
      return 0;
    case WM_DESTROY:
      WatchWheel(false);
      HideResizeLine();
      parts_.Destroy();
      return 0;
    case WM_SHOWWINDOW:
      // The rows are redrawn only when the window is being shown, not when it is hidden.
      if (wp) DrawRows();
      break;
    case WM_SETFOCUS:
      focused_ = true;
      // The wheel drives the vertical bar only while the grid has the focus, and is released when
      // the focus leaves.
      WatchWheel(true);
      break;
    case WM_KILLFOCUS:
      focused_ = false;
      WatchWheel(false);
      break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      // Input is raised as control events and is not passed on to the base window procedure.
      RaiseKeyOrMouse(message, wp, lp);
      return 0;
    default:
      break;
  }
  return DispatchControl::WindowProc(window, message, wp, lp);
}

// The keys and mouse of the grid's own window (the corner between the bars), passed on.
void DataList::RaiseKeyOrMouse(UINT message, WPARAM wp, LPARAM lp) {
  ComRef<IOleObject> keep(this);  // a host handler may release the grid
  // keyAscii_ may decline a character; KeyPress is raised only when it reads one.
  if (message == WM_CHAR) {
    short keyAscii = 0;
    if (keyAscii_.Read(Window(), wp, &keyAscii)) RaiseEvent(kKeyPress, keyAscii);
    return;
  }
  if (message == WM_KEYDOWN || message == WM_KEYUP) {
    short key = static_cast<short>(wp);
    short shift = ShiftState();
    return RaiseEvent(message == WM_KEYDOWN ? kKeyDown : kKeyUp, key, shift);
  }
  // On a button-up message wp no longer has that button's flag, so the flag is added here. This
  // way MouseUp names the button that was released, and MouseDown the one pressed.
  WPARAM buttons = wp;
  if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP) buttons |= MK_LBUTTON;
  if (message == WM_RBUTTONDOWN || message == WM_RBUTTONUP) buttons |= MK_RBUTTON;
  if (message == WM_MBUTTONDOWN || message == WM_MBUTTONUP) buttons |= MK_MBUTTON;
  short button = MouseButtons(buttons);
  short shift = ShiftState();
  // The coordinates go through short so that positions left of or above the window stay negative:
  // a LOWORD of 0xFFF6 becomes -10.
  float x = static_cast<short>(LOWORD(lp)), y = static_cast<short>(HIWORD(lp));
  const DISPID id = message == WM_MOUSEMOVE                                                         ? kMouseMove
                    : message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP ? kMouseUp
                                                                                                    : kMouseDown;
  RaiseEvent(id, button, shift, x, y);
}

// Only the corner between the bars shows the grid's own window, so a plain button-face fill is
// enough.
void DataList::Paint(HDC dc, const RECT& bounds) { FillRect(dc, &bounds, GetSysColorBrush(COLOR_BTNFACE)); }

void DataList::Resize() { ArrangeBars(); }

// ---- events of the parts

void DataList::OnPartEvent(PartEvent& e) {
  ComRef<IOleObject> keep(this);  // a host handler may release the grid
  // Cells are matched by index first. Every other part is matched by its identity against the
  // bars, the frame and the box.
  const int cell = parts_.CellIndex(e.part);
  if (cell >= 0) return OnCellEvent(cell, e);
  if (&e.part == &parts_.VSBar()) {
    if (e.name == L"Change" || e.name == L"Scroll") DrawRows();
  } else if (&e.part == &parts_.HSBar()) {
    // The box is shifted left by the bar's value: a value of 40 puts the box at -40, so the
    // columns scroll sideways.
    if (e.name == L"Change" || e.name == L"Scroll") parts_.Box().SetLeft(-BarValue(parts_.HSBar()));
  } else if (&e.part == &parts_.Frame()) {
    if (e.name == L"Resize") FrameResized();
  } else if (&e.part == &parts_.Box()) {
    if (e.name == L"Resize") BoxResized();
    // Argument 3 is the y position within the box, and SelectRow turns it into a row.
    if (e.name == L"MouseDown") SelectRow(e.Double(3));
  }
}

// A Resize repaints that cell and then redoes the layout of all cells. For mouse events, argument
// 0 is the button and arguments 2 and 3 are x and y; MouseDown and MouseUp use only x.
void DataList::OnCellEvent(int index, PartEvent& e) {
  if (e.name == L"Resize") {
    PaintCell(index);
    return CellResized();
  }
  if (e.name == L"Click") return CellClick(index);
  const short button = static_cast<short>(e.Long(0));
  if (e.name == L"MouseMove") return CellMouseMove(index, button, e.Double(2), e.Double(3));
  if (e.name == L"MouseDown") return CellMouseDown(index, button, e.Double(2));
  if (e.name == L"MouseUp") return CellMouseUp(index, e.Double(2));
}

// ---- properties

STDMETHODIMP DataList::get_BackColor(long* value) { return Give(value, backColor_); }
STDMETHODIMP DataList::put_BackColor(long value) {
  return Guarded([&] { return Store(backColor_, value, L"BackColor"); });
}
STDMETHODIMP DataList::get_ForeColor(long* value) { return Give(value, foreColor_); }
STDMETHODIMP DataList::put_ForeColor(long value) {
  return Guarded([&] { return Store(foreColor_, value, L"ForeColor"); });
}
STDMETHODIMP DataList::get_BackColor1(long* value) { return Give(value, backColor1_); }
STDMETHODIMP DataList::put_BackColor1(long value) {
  return Guarded([&] { return Store(backColor1_, value, L"BackColor1"); });
}
STDMETHODIMP DataList::get_ForeColor1(long* value) { return Give(value, foreColor1_); }
STDMETHODIMP DataList::put_ForeColor1(long value) {
  return Guarded([&] { return Store(foreColor1_, value, L"ForeColor1"); });
}
STDMETHODIMP DataList::get_LineColor(long* value) { return Give(value, lineColor_); }
STDMETHODIMP DataList::put_LineColor(long value) {
  return Guarded([&] { return Store(lineColor_, value, L"LineColor"); });
}

STDMETHODIMP DataList::get_BackBitmap(IPictureDisp** value) { return GiveObject(backBitmap_.get(), value); }
// Assigning by value and by reference do the same thing: the picture object itself is kept, not
// copied.
STDMETHODIMP DataList::put_BackBitmap(IPictureDisp* value) { return putref_BackBitmap(value); }
STDMETHODIMP DataList::putref_BackBitmap(IPictureDisp* value) {
  return Guarded([&]() -> HRESULT {
    // A null value is stored as an empty picture, so the property never holds null.
    backBitmap_ = PictureOrEmpty(value);
    PropertyChanged(L"BackBitmap");
    return S_OK;
  });
}

STDMETHODIMP DataList::get_UseGridColor(VARIANT_BOOL* value) {
  return Give(value, useGridColor_ ? VARIANT_TRUE : VARIANT_FALSE);
}
STDMETHODIMP DataList::put_UseGridColor(VARIANT_BOOL value) {
  return Guarded([&] { return Store(useGridColor_, value != VARIANT_FALSE, L"UseGridColor"); });
}

STDMETHODIMP DataList::get_Enabled(VARIANT_BOOL* value) { return Give(value, enabled_ ? VARIANT_TRUE : VARIANT_FALSE); }
STDMETHODIMP DataList::put_Enabled(VARIANT_BOOL value) {
  return Guarded([&]() -> HRESULT {
    enabled_ = value != VARIANT_FALSE;
    if (Window()) EnableWindow(Window(), enabled_);
    PropertyChanged(L"Enabled");
    return S_OK;
  });
}

STDMETHODIMP DataList::get_Font(IFontDisp** value) { return GiveObject(font_.get(), value); }
STDMETHODIMP DataList::put_Font(IFontDisp* value) { return putref_Font(value); }
// Unlike the pictures, the font is copied, and a null or non-font value is refused with the old
// font kept.
STDMETHODIMP DataList::putref_Font(IFontDisp* value) {
  return Guarded([&]() -> HRESULT {
    ComRef<IFontDisp> font = CopyOfFont(value);
    if (!font) return InvalidPropertyValue(L"DataList");
    font_ = font;
    PropertyChanged(L"Font");
    return S_OK;
  });
}

// The window is repainted at once when it exists, and the rows are redrawn either way. DrawRows'
// result is the call's result.
STDMETHODIMP DataList::Refresh() {
  return Guarded([&]() -> HRESULT {
    if (Window()) {
      InvalidateRect(Window(), nullptr, TRUE);
      UpdateWindow(Window());
    }
    return DrawRows();
  });
}

STDMETHODIMP DataList::get_Skin(IPictureDisp** value) { return GiveObject(skin_.get(), value); }
STDMETHODIMP DataList::put_Skin(IPictureDisp* value) { return putref_Skin(value); }
STDMETHODIMP DataList::putref_Skin(IPictureDisp* value) {
  return Guarded([&]() -> HRESULT {
    skin_ = PictureOrEmpty(value);
    PropertyChanged(L"Skin");
    // Every header cell is repainted, because the skin is what the cells draw with.
    for (size_t i = 0; i < parts_.CellCount(); ++i) PaintCell(static_cast<int>(i));
    return S_OK;
  });
}

STDMETHODIMP DataList::get_Records(IDispatch** value) {
  if (!value) return E_POINTER;
  *value = ComRef<IDispatch>(recordsObject_).detach();
  return S_OK;
}
STDMETHODIMP DataList::put_Records(IDispatch* value) { return putref_Records(value); }
STDMETHODIMP DataList::putref_Records(IDispatch* value) {
  return Guarded([&]() -> HRESULT {
    // The object is kept as given, but records_ holds only what RecordsetOf finds in it: null for
    // any object that is not a record set object. The selection is then cleared, the vertical bar
    // goes back to 0 and is given the new record count.
    recordsObject_ = value;
    records_ = RecordsetOf(value);
    PropertyChanged(L"Records");
    selected_ = -1;
    SetBarLong(parts_.VSBar(), L"Value", 0);  // its Change draws the rows
    ApplyRecordsToBar();
    return S_OK;
  });
}

STDMETHODIMP DataList::get_Selected(long* value) { return Give(value, selected_); }

STDMETHODIMP DataList::get_ShowHeader(VARIANT_BOOL* value) {
  return Give(value, showHeader_ ? VARIANT_TRUE : VARIANT_FALSE);
}
STDMETHODIMP DataList::put_ShowHeader(VARIANT_BOOL value) {
  return Guarded([&]() -> HRESULT {
    showHeader_ = value != VARIANT_FALSE;
    PropertyChanged(L"ShowHeader");
    // The change is applied at once, as ReadProperties also does, so the header cell and the rows
    // stay in step.
    ApplyShowHeader();
    return S_OK;
  });
}

}  // namespace albrix

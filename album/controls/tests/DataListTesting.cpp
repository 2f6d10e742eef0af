/*
 * Gives the DataList tests a form hosting the grid at a size chosen by the test, record sets drawn
 * from the JT catalogue and passed in through dispatch calls, and lookups of the grid's child
 * windows and row geometry. SetUp opens the catalogue before MakeForm, because Issues reads the
 * catalogue's connection. Every dispatch helper goes through Grid(), so MakeForm must have set
 * grid_ first. Snapshot copies a window's client area into a memory bitmap, so tests can count
 * pixels of the fixture's fixed colours.
 */
#include "DataListTesting.h"

#include <algorithm>

#include "Recordset.h"

namespace albrix::test {

Snapshot::Snapshot(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  size_ = {client.right, client.bottom};
  HDC screen = GetDC(nullptr);
  dc_ = CreateCompatibleDC(screen);
  // Each side is at least 1 pixel, so a window with an empty client area still yields a bitmap
  // that can be selected.
  bitmap_.reset(CreateCompatibleBitmap(screen, size_.cx > 0 ? size_.cx : 1, size_.cy > 0 ? size_.cy : 1));
  ReleaseDC(nullptr, screen);
  // old_ is put back in the destructor, so the bitmap is deselected before the DC is deleted and
  // before bitmap_ frees it.
  old_ = SelectObject(dc_, bitmap_.get());
  // The window paints its client area into dc_ once, here, so the pixels show the state at
  // construction time.
  SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_), PRF_CLIENT);
}

Snapshot::~Snapshot() {
  SelectObject(dc_, old_);
  DeleteDC(dc_);
}

// The rectangle is half-open. For example, RECT{0, 0, 10, 2} checks 20 pixels. An empty or
// inverted rectangle counts 0.
int Snapshot::Count(const RECT& r, COLORREF colour) const {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += At(x, y) == colour;
  return n;
}

GridForm::GridForm(long width, long height, const std::wstring& saved)
    : Form(DesignData::Parse(L"Form frmTest\nClientWidth = 700\nClientHeight = 500\n"
                             L"Part dlsList Albrix.DataList\nLeft = 10\nTop = 10\nWidth = " +
                             std::to_wstring(width) + L"\nHeight = " + std::to_wstring(height) + L"\n" + saved)) {
  // Each event is recorded as its name and its first argument read as a long, so the first
  // SelectItem can be parsed back by SelectedBy.
  for (const wchar_t* event :
       {L"SelectItem", L"HeaderClick", L"MouseDown", L"MouseUp", L"MouseMove", L"KeyDown", L"KeyPress", L"KeyUp"})
    On(L"dlsList", event, [this](PartEvent& e) { events.push_back(e.name + L" " + std::to_wstring(e.Long(0))); });
}

void DataListTest::SetUp() {
  OleInitialize(nullptr);
  AddAlbumControls();
  // Opened before MakeForm, because Issues runs its queries on this catalogue's connection.
  catalogue_.Open(GetDataPath() + L"JT.dat", L"Select id from list");
  MakeForm();
}

void DataListTest::TearDown() {
  // The form, and the grid with it, goes before the catalogue closes and before OLE is
  // uninitialised.
  form_.reset();
  catalogue_.CloseCatalogue();
  OleUninitialize();
}

void DataListTest::MakeForm(long width, long height, const std::wstring& saved) {
  // The old form is destroyed before the new one is built, so only one grid window exists at a
  // time.
  form_.reset();
  form_ = std::make_unique<GridForm>(width, height, saved);
  form_->Show();
  grid_ = &form_->Get<ControlPart>(L"dlsList");
  ASSERT_TRUE(grid_->Present());
  // The colours are set again after every MakeForm, so that Snapshot counts can match kBack,
  // kStripe, kLine, kText and kSelectedText.
  PutLong(kBackColor, long(kBack));
  PutLong(kBackColor1, long(kStripe));
  PutLong(kLineColor, long(kLine));
  PutLong(kForeColor, long(kText));
  PutLong(kForeColor1, long(kSelectedText));
}

CallResult DataListTest::UpdateHeader(long index, const wchar_t* caption, long width, bool enabled, long minWidth) {
  // DISPPARAMS lists arguments from last to first, so args[4] holds the index and args[0] holds
  // minWidth.
  Variant args[5];  // last first
  args[4].vt = VT_I4, args[4].lVal = index;
  args[3].vt = VT_BSTR, args[3].bstrVal = SysAllocString(caption);
  args[2].vt = VT_I4, args[2].lVal = width;
  args[1].vt = VT_BOOL, args[1].boolVal = enabled ? VARIANT_TRUE : VARIANT_FALSE;
  args[0].vt = VT_I4, args[0].lVal = minWidth;
  return Invoke(Grid(), kUpdateHeader, DISPATCH_METHOD, args, 5, nullptr);
}

void DataListTest::SetUpHeader() {
  ASSERT_EQ(S_OK, UpdateHeader(0, L"志号", 42, false, 42).hr);
  ASSERT_EQ(S_OK, UpdateHeader(1, L"名称", 200, true, 200).hr);
  ASSERT_EQ(S_OK, UpdateHeader(2, L"发行时间", 68, false, 68).hr);
  ASSERT_EQ(S_OK, UpdateHeader(3, L"发行数量", 70, false, 70).hr);
}

ComRef<IDispatch> DataListTest::Issues(long n) {
  // A negative n yields an empty ComRef, which Assign then passes as a null record set.
  if (n < 0) return {};
  auto records = std::make_shared<Recordset>();
  // Rows with ids up to n, in id order.
  records->Open(L"Select id,序号,名称,发行时间,发行数量 from list where id<=" + std::to_wstring(n) + L" Order By id",
                *catalogue_.ActiveConnection());
  // Adopt takes over the reference that CreateRecordsetObject returns, without adding another.
  return ComRef<IDispatch>::Adopt(CreateRecordsetObject(records));
}

CallResult DataListTest::Assign(IDispatch* records) {
  VARIANT v;
  V_VT(&v) = VT_DISPATCH;
  V_DISPATCH(&v) = records;
  // The records are an object, so they are set by reference. A null pointer is passed as it
  // stands.
  return Invoke(Grid(), kRecords, DISPATCH_PROPERTYPUTREF, &v, 1, nullptr);
}

void DataListTest::ShowIssues(long n) {
  ComRef<IDispatch> records = Issues(n);
  ASSERT_EQ(S_OK, Assign(records.get()).hr);
  // Refresh follows the assignment so the grid loads the new rows.
  ASSERT_EQ(S_OK, Call(kRefresh).hr);
}

CallResult DataListTest::Call(DISPID id) { return Invoke(Grid(), id, DISPATCH_METHOD, nullptr, 0, nullptr); }

long DataListTest::GetLong(DISPID id) {
  Variant v;
  Get(Grid(), id, v);
  VariantChangeType(&v, &v, 0, VT_I4);
  // -12345 marks a read that could not be converted to a long.
  return v.vt == VT_I4 ? v.lVal : -12345;
}

void DataListTest::PutLong(DISPID id, long value) {
  Variant v(value);
  ASSERT_EQ(S_OK, Put(Grid(), id, v).hr);
}

namespace {

std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> children;
  // Only direct children, in Z order.
  for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) children.push_back(w);
  return children;
}

bool IsPictureBox(HWND window) {
  wchar_t name[64] = {};
  // Names longer than 63 characters are cut off, so only an exact match of the full class name
  // counts.
  GetClassNameW(window, name, 64);
  return std::wstring(name) == L"AlbrixPictureBox";
}

}  // namespace

HWND DataListTest::Frame() const {
  // The first picture-box child of the grid is the frame. Box is that frame's first child, the
  // surface the rows are drawn on.
  for (HWND w : Children(GridWindow()))
    if (IsPictureBox(w)) return w;
  return nullptr;
}

HWND DataListTest::Box() const { return GetWindow(Frame(), GW_CHILD); }

// Cells stand side by side in index order.
HWND DataListTest::Cell(int index) const {
  std::vector<HWND> cells = Children(Box());
  std::sort(cells.begin(), cells.end(),
            [this](HWND a, HWND b) { return PlaceIn(a, Box()).left < PlaceIn(b, Box()).left; });
  // An index past the last cell gives nullptr.
  return index < static_cast<int>(cells.size()) ? cells[index] : nullptr;
}

HWND DataListTest::VerticalBar() const {
  for (HWND w : Children(GridWindow())) {
    RECT r;
    GetWindowRect(w, &r);
    // The first child that is not a picture box and is taller than it is wide. A square window
    // counts as horizontal.
    if (!IsPictureBox(w) && r.bottom - r.top > r.right - r.left) return w;
  }
  return nullptr;
}

HWND DataListTest::HorizontalBar() const {
  for (HWND w : Children(GridWindow())) {
    RECT r;
    GetWindowRect(w, &r);
    if (!IsPictureBox(w) && r.bottom - r.top <= r.right - r.left) return w;
  }
  return nullptr;
}

RECT DataListTest::PlaceIn(HWND window, HWND parent) const {
  RECT r;
  GetWindowRect(window, &r);
  // Two points map both corners of the rectangle from screen coordinates into parent's.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

RECT DataListTest::NameCell(int row) const {
  RECT cell = PlaceIn(Cell(1), Box());
  // For row 1 with the header, the rectangle spans 23 to 39 vertically and sits 3 pixels inside
  // each side of column 1.
  return RECT{cell.left + 3, RowTop(row) + 1, cell.right - 3, RowTop(row) + 17};
}

void DataListTest::PressRow(int row, UINT message) {
  // The press lands at x = 100, 9 pixels into the 19-pixel row. message + 1 is the matching
  // button-up message for both left and right.
  SendMessageW(Box(), message, message == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON, MAKELPARAM(100, RowTop(row) + 9));
  SendMessageW(Box(), message + 1, 0, MAKELPARAM(100, RowTop(row) + 9));
}

long DataListTest::SelectedBy(int row) {
  form_->events.clear();
  PressRow(row);
  for (const std::wstring& e : form_->events)
    if (e.rfind(L"SelectItem ", 0) == 0) return std::stol(e.substr(11));
  return 0;
}

// The grid is told it has focus without moving the system focus.
void DataListTest::Focus() { SendMessageW(GridWindow(), WM_SETFOCUS, 0, 0); }

void DataListTest::Wheel(int notches) {
  RECT r;
  GetWindowRect(GridWindow(), &r);
  // -WHEEL_DELTA is one notch toward the user. The position is in screen coordinates, 5 pixels
  // inside the grid's top left.
  for (int i = 0; i < notches; ++i)
    SendMessageW(GridWindow(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)),
                 MAKELPARAM(r.left + 5, r.top + 5));
}

}  // namespace albrix::test

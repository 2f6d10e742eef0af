/*
 * Implements the catalogue fixture's helpers and the sample-list lookups. SetUp points TMP and
 * TEMP at temp_ before frmData is built, so the files the window writes there are what
 * RestoredCopies counts. TearDown destroys the window before putting both variables back. Input
 * goes by SendMessageW straight to a control's window, so the control's handler has already run
 * when a helper returns.
 */
#include "CatalogueWindowTesting.h"

#include <algorithm>

#include "RecordsetObject.h"
#include "support/Files.h"

namespace albrix::test {

namespace {

std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> children;
  for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) children.push_back(w);
  return children;
}

// Gives the window's screen rectangle in the parent's client coordinates; both corners are mapped.
RECT PlaceIn(HWND window, HWND parent) {
  RECT r;
  GetWindowRect(window, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void Click(HWND window, int x, int y) {
  SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// Empty when the variable is unset, for which GetEnvironmentVariableW returns 0.
std::wstring Environment(const wchar_t* name) {
  wchar_t value[MAX_PATH] = {};
  return GetEnvironmentVariableW(name, value, MAX_PATH) ? value : L"";
}

}  // namespace

// Each row's first cell, parsed by std::stol, becomes its issue's id, and the whole row is kept as
// the issue's cells; std::stol throws on text that does not start with a number.
SampleList SampleList::Of(const std::string& type) {
  const TsvTable table = SampleTable(type + "/list.tsv");
  SampleList list;
  for (const TsvColumn& column : table.columns) list.columns.push_back(Utf8(column.name));
  for (const auto& row : table.rows) list.issues.push_back({std::stol(*row[0]), row});
  return list;
}

// The id must be one of the list's.
const SampleIssue& SampleList::Issue(long id) const {
  return *std::find_if(issues.begin(), issues.end(), [id](const SampleIssue& issue) { return issue.id == id; });
}

// Gives columns.size() when no column has exactly that name.
size_t SampleList::Column(const std::wstring& name) const {
  return std::find(columns.begin(), columns.end(), name) - columns.begin();
}

std::vector<long> IdsOf(const std::vector<const SampleIssue*>& issues) {
  std::vector<long> ids;
  for (const SampleIssue* issue : issues) ids.push_back(issue->id);
  return ids;
}

void CatalogueWindowTest::SetUp() {
  OleInitialize(nullptr);
  AddAlbumControls();
  // The restored copies go to this test's own folder, where they can be counted.
  oldTmp_ = Environment(L"TMP");
  oldTemp_ = Environment(L"TEMP");
  SetEnvironmentVariableW(L"TMP", temp_.Path().c_str());
  SetEnvironmentVariableW(L"TEMP", temp_.Path().c_str());
  window_ = std::make_unique<frmData>();
  window_->Show();
  // A window that fails to load ends the test here, before its body runs.
  ASSERT_TRUE(window_->Loaded());
  Resize(1024, 768);
}

void CatalogueWindowTest::TearDown() {
  window_.reset();
  SetEnvironmentVariableW(L"TMP", oldTmp_.c_str());
  SetEnvironmentVariableW(L"TEMP", oldTemp_.c_str());
  OleUninitialize();
}

void CatalogueWindowTest::Resize(long width, long height) {
  ShowWindow(window_->Window(), SW_RESTORE);
  SetWindowPos(window_->Window(), nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  RECT client{};
  GetClientRect(window_->Window(), &client);
  // This holds only for a window without a frame: asking for 1024 by 768 must give a client area
  // of 1024 by 768. A failed assert leaves Resize only.
  ASSERT_EQ(client.right, width);
  ASSERT_EQ(client.bottom, height);
}

void CatalogueWindowTest::ChooseType(long index) { PutLong(L"cmbTypeList", L"ListIndex", index); }

bool CatalogueWindowTest::HasRecords() {
  VARIANT v;
  VariantInit(&v);
  Control(L"dlsList").Get(L"Records", &v);
  // True only for a non-null object in Records.
  const bool has = V_VT(&v) == VT_DISPATCH && V_DISPATCH(&v);
  VariantClear(&v);
  return has;
}

std::vector<long> CatalogueWindowTest::ListedIds() {
  VARIANT v;
  VariantInit(&v);
  Control(L"dlsList").Get(L"Records", &v);
  std::vector<long> ids;
  if (V_VT(&v) == VT_DISPATCH && V_DISPATCH(&v)) {
    RecordsetPtr records = RecordsetOf(V_DISPATCH(&v));
    for (records->Move(0); !records->Eof(); records->MoveNext())
      ids.push_back(static_cast<long>(records->Fields().Item(L"id").Value().AsInteger()));
  }
  VariantClear(&v);
  return ids;
}

int CatalogueWindowTest::RestoredCopies() const { return CountFiles(temp_ / L"ALX*"); }

void CatalogueWindowTest::ClickButton(const wchar_t* name) {
  HWND button = PartOf(name).Window();
  RECT r;
  GetClientRect(button, &r);
  Click(button, r.right / 2, r.bottom / 2);
}

// The first AlbrixPictureBox child of dlsList holds the rows; its own first child is returned, or
// nullptr if there is none.
HWND CatalogueWindowTest::RowSurface() {
  for (HWND w : Children(Control(L"dlsList").Window())) {
    wchar_t name[64] = {};
    GetClassNameW(w, name, 64);
    if (std::wstring(name) == L"AlbrixPictureBox") return GetWindow(w, GW_CHILD);
  }
  return nullptr;
}

HWND CatalogueWindowTest::HeaderCell(int index) {
  HWND surface = RowSurface();
  std::vector<HWND> cells = Children(surface);
  // Ordered by left edge, so index 0 is the leftmost cell whatever the window order; an index past
  // the last cell gives nullptr.
  std::sort(cells.begin(), cells.end(),
            [surface](HWND a, HWND b) { return PlaceIn(a, surface).left < PlaceIn(b, surface).left; });
  return index < static_cast<int>(cells.size()) ? cells[index] : nullptr;
}

void CatalogueWindowTest::ClickHeader(int index) {
  HWND cell = HeaderCell(index);
  RECT r;
  GetClientRect(cell, &r);
  Click(cell, r.right / 2, 10);
}

void CatalogueWindowTest::ClickRow(int row) {
  // Row 1 gives y = 22 + 0 + 9 = 31 and row 3 gives 22 + 38 + 9 = 69, always at x = 100.
  const int y = 22 + 19 * (row - 1) + 9;
  SendMessageW(RowSurface(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, y));
  SendMessageW(RowSurface(), WM_LBUTTONUP, 0, MAKELPARAM(100, y));
}

void CatalogueWindowTest::Type(const wchar_t* name, int index, const std::wstring& text) {
  HWND field = Control(name, index).Window();
  // WM_SETFOCUS is only sent; the window's actual focus stays where it was.
  SendMessageW(field, WM_SETFOCUS, 0, 0);
  for (wchar_t c : text) {
    // Keys that edit come as the key itself, then as its character.
    if (c == L'\b') SendMessageW(field, WM_KEYDOWN, VK_BACK, 1);
    SendMessageW(field, WM_CHAR, c, 1);
    if (c == L'\b') SendMessageW(field, WM_KEYUP, VK_BACK, 1);
  }
}

std::wstring CatalogueWindowTest::Text(const wchar_t* name, int index) { return Control(name, index).GetText(L"Text"); }

void CatalogueWindowTest::SetText(const wchar_t* name, int index, const std::wstring& text) {
  ASSERT_EQ(Control(name, index).PutText(L"Text", text), S_OK);
}

long CatalogueWindowTest::LongOf(const wchar_t* name, const wchar_t* member, int index) {
  VARIANT v;
  VariantInit(&v);
  // This value is returned when reading the member or converting it to a 32-bit integer fails.
  long value = -12345;
  if (SUCCEEDED(Control(name, index).Get(member, &v)) && SUCCEEDED(VariantChangeType(&v, &v, 0, VT_I4)))
    value = V_I4(&v);
  VariantClear(&v);
  return value;
}

void CatalogueWindowTest::PutLong(const wchar_t* name, const wchar_t* member, long value, int index) {
  // The assert leaves this helper only, not the calling test.
  ASSERT_EQ(Control(name, index).PutLong(member, value), S_OK);
}

void CatalogueWindowTest::Search() { ClickButton(L"cmdTremOK"); }

}  // namespace albrix::test

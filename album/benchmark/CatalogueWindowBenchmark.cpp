// Figures, not a test: the catalogue window on a catalogue of 100,000 issues, run from the
// program folder that `cmake --build build --target benchmark_catalogue_window` assembles
// (build/benchmark/window: this program, the control libraries and data/ with the large
// catalogue alone in its Type.dat). Prints, measured in the same run:
//   (a) choosing the type until the grid's first rows are drawn, against stepping the same
//       list query's rows and columns with the database engine on a restored copy;
//   (b) grid paints and page scrolls with all 100,000 issues against 1,000 (a search).
#include <ole2.h>
#include <sqlite3.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AlbumControls.h"
#include "AnsiText.h"
#include "ControlPart.h"
#include "DataFiles.h"
#include "MessageLoop.h"
#include "NamedCall.h"
#include "frmData.h"
#include "support/Stopwatch.h"

namespace albrix {
namespace {

constexpr int kRounds = 5;
constexpr int kPages = 40;
const char kListQuery[] = "Select id,序号,名称,发行时间,发行数量 from list Order By id";

std::string Utf8(const std::wstring& text) {
  std::string out(WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), static_cast<int>(out.size()), nullptr, nullptr);
  out.pop_back();
  return out;
}

void Click(HWND window, int x, int y) {
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// The engine alone: every row and column of the list query, stepped on an open copy.
void StepListQuery(sqlite3* db) {
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, kListQuery, -1, &statement, nullptr);
  long rows = 0;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    sqlite3_column_int64(statement, 0);
    for (int c = 1; c < 4; ++c) sqlite3_column_text(statement, c);
    sqlite3_column_int64(statement, 4);
    ++rows;
  }
  sqlite3_finalize(statement);
  if (rows != 100000) std::printf("the list query gave %ld rows\n", rows);
}

double Milliseconds(double since) { return (test::Seconds() - since) * 1000; }

class Window {
 public:
  Window() : form_(std::make_unique<frmData>()) {
    form_->Show();
    PumpPending();
  }
  ControlPart& Part(const wchar_t* name) { return form_->Get<ControlPart>(name); }
  void ChooseType() { NamedCall(Part(L"cmbTypeList").Object()).Put(L"ListIndex", {NamedCall::Long(0)}); }
  void Search(const wchar_t* condition) {
    VARIANT text;
    V_VT(&text) = VT_BSTR;
    V_BSTR(&text) = SysAllocString(condition);
    Part(L"cmbOther").Put(L"Text", text);
    VariantClear(&text);
    Click(form_->Require(L"cmdTremOK").Window(), 5, 5);
  }
  // The grid's vertical bar: its child window taller than wide.
  HWND VerticalBar() {
    for (HWND w = GetWindow(Part(L"dlsList").Window(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
      RECT r;
      GetWindowRect(w, &r);
      wchar_t name[64] = {};
      GetClassNameW(w, name, 64);
      if (std::wstring(name) != L"AlbrixPictureBox" && r.bottom - r.top > r.right - r.left && IsWindowVisible(w)) return w;
    }
    return nullptr;
  }
  // One paint of the grid and one page down, kPages times; milliseconds for one of each.
  double PaintsAndPages() {
    HWND bar = VerticalBar();
    RECT r{};
    if (bar) GetClientRect(bar, &r);
    return test::Best(kRounds, [&] {
             for (int page = 0; page < kPages; ++page) {
               Part(L"dlsList").Call(L"Refresh", {});
               if (bar) Click(bar, r.right / 2, r.bottom - 20);  // the track above the lower arrow
             }
           }) / kPages;
  }

 private:
  std::unique_ptr<frmData> form_;
};

int Run() {
  const std::wstring stored = GetDataPath() + L"BIG.dat";
  if (GetFileAttributesW(stored.c_str()) == INVALID_FILE_ATTRIBUTES) {
    std::printf("no %s: run this program from build/benchmark/window\n", ToAnsi(stored).c_str());
    return 1;
  }

  // (a) Rounds alternate, so the scheduler treats both sides alike; the best of each counts.
  double restore = 1e30, query = 1e30, warm = 1e30, choose = 1e30;
  for (int round = 0; round < kRounds; ++round) {
    double start = test::Seconds();
    const std::wstring copy = UnpackDataFile(stored);
    restore = std::min(restore, Milliseconds(start));
    sqlite3* db = nullptr;
    sqlite3_open_v2(Utf8(copy).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    start = test::Seconds();
    StepListQuery(db);
    query = std::min(query, Milliseconds(start));
    start = test::Seconds();
    StepListQuery(db);  // again, every page now in the engine's cache
    warm = std::min(warm, Milliseconds(start));
    sqlite3_close(db);
    DeleteFileW(copy.c_str());

    Window window;
    start = test::Seconds();
    window.ChooseType();  // the grid draws its first rows before this returns
    choose = std::min(choose, Milliseconds(start));
  }
  std::printf("(a) best of %d rounds, 100,000 issues\n", kRounds);
  std::printf("    restore of the stored file:                      %8.1f ms\n", restore);
  std::printf("    list query stepped by the engine (all columns):  %8.1f ms on the new copy, %.1f ms again\n", query,
              warm);
  std::printf("    choosing the type until the first rows show:     %8.1f ms\n", choose);
  std::printf("    ratio to restore and query (the same work):      %8.2f (target <= 2)\n", choose / (restore + query));
  std::printf("    ratio to the query alone, cached:                %8.2f\n", choose / warm);

  // (b) Paint cost with 100,000 records against 1,000.
  Window window;
  window.ChooseType();
  const double all = window.PaintsAndPages();
  window.Search(L"id<=1000");
  const double thousand = window.PaintsAndPages();
  std::printf("(b) one grid paint and page down, 100,000 records:   %8.3f ms\n", all);
  std::printf("    the same with 1,000 records (id<=1000):          %8.3f ms\n", thousand);
  std::printf("    ratio:                                           %8.2f (target <= 1.2)\n", all / thousand);
  return 0;
}

}  // namespace
}  // namespace albrix

int main() {
  if (FAILED(OleInitialize(nullptr))) return 1;
  albrix::AddAlbumControls();
  const int code = albrix::Run();
  OleUninitialize();
  return code;
}

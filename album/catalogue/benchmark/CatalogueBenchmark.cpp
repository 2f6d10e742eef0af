// Prints how long the catalogue's data work takes on a large stored catalogue: the restore
// against a plain copy of the same file, and opening the catalogue and reading every row
// of its list as the list grid reads them. Not a test: figures only.
//   catalogue_benchmark [STORED-FILE]   (default: ..\benchmark\BIG.dat beside the program)
#include <windows.h>

#include <cstdio>
#include <functional>

#include "AnsiText.h"
#include "Catalogue.h"
#include "DataError.h"
#include "DataFiles.h"
#include "support/Stopwatch.h"

namespace albrix {
namespace {

constexpr int kRounds = 5;
const wchar_t kListQuery[] = L"Select id,序号,名称,发行时间,发行数量 from list Order By id";

double Best(const std::function<void()>& work) { return test::Best(kRounds, work); }
using test::Seconds;

// Reads every row's four list columns as the grid draws them; returns the row count.
long ReadAllRows(Recordset& records) {
  long rows = 0;
  double total = 0;
  for (records.Move(0); !records.Eof(); records.MoveNext(), ++rows) {
    const Fields fields = records.Fields();
    total += fields.Item(L"序号").Value().AsText().size() + fields.Item(L"名称").Value().AsText().size() +
             fields.Item(L"发行时间").Value().AsText().size() + fields.Item(L"发行数量").Value().AsNumber() / 10000;
  }
  return total > 0 ? rows : 0;
}

int Run(const std::wstring& stored) {
  WIN32_FILE_ATTRIBUTE_DATA attributes;
  if (!GetFileAttributesExA(ToAnsi(stored).c_str(), GetFileExInfoStandard, &attributes)) {
    std::printf("no stored catalogue at %s (cmake --build build --target benchmark_catalogue)\n", ToAnsi(stored).c_str());
    return 1;
  }
  const double megabytes = (static_cast<double>(attributes.nFileSizeHigh) * 4294967296.0 + attributes.nFileSizeLow) / 1048576;
  std::printf("stored catalogue: %s, %.1f MB\n", ToAnsi(stored).c_str(), megabytes);

  const double restore = Best([&] { DeleteFileA(ToAnsi(UnpackDataFile(stored)).c_str()); });
  const double copy = Best([&] {
    const std::string target = ToAnsi(GetTempFile(GetTempDir(), L"ALX"));
    CopyFileA(ToAnsi(stored).c_str(), target.c_str(), FALSE);
    DeleteFileA(target.c_str());
  });
  std::printf("restore, best of %d:                     %8.1f ms\n", kRounds, restore);
  std::printf("plain copy of the same file, best of %d: %8.1f ms\n", kRounds, copy);

  long rows = 0;
  double openOnly = 0, readOnly = 0;
  const double whole = Best([&] {
    Catalogue catalogue;
    const double start = Seconds();
    catalogue.Open(stored, kListQuery);
    const double opened = Seconds();
    rows = ReadAllRows(*catalogue.Records());
    openOnly = (opened - start) * 1000;
    readOnly = (Seconds() - opened) * 1000;
  });
  std::printf("open (restore, connect, list query):    %8.1f ms, last round\n", openOnly);
  std::printf("read all %6ld rows of the list:        %8.1f ms, last round\n", rows, readOnly);
  std::printf("open and read, best of %d:               %8.1f ms\n", kRounds, whole);
  return 0;
}

}  // namespace
}  // namespace albrix

int main(int argc, char** argv) {
  try {
    return albrix::Run(argc > 1 ? albrix::FromAnsi(argv[1]) : albrix::GetAppPath() + L"..\\benchmark\\BIG.dat");
  } catch (const albrix::DataError& error) {
    std::printf("failed: %s\n", error.what());
    return 1;
  }
}

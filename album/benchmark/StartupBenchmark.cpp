// Figures, not a test: how much later the album's main window stands painted and answering
// than a minimal program's window, both started afresh from one program folder, in
// alternating runs. Prints the medians and their ratio. Run through startup.sh, which pins
// Wine and both programs to one processor (round trips between processors would swing the
// figures more than the programs differ).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ProgramFolder.h"
#include "support/Stopwatch.h"
#include "support/TempFolder.h"

namespace albrix::test {
namespace {

constexpr DWORD kLimit = 30000;  // ms a start may take before the run counts as failed

struct Search {
  DWORD processId;
  HWND found;
};

// A shown top-level window of the process at least as large as a main window.
BOOL CALLBACK FindShown(HWND window, LPARAM lp) {
  auto* search = reinterpret_cast<Search*>(lp);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  RECT r;
  if (owner != search->processId || !IsWindowVisible(window) || !GetWindowRect(window, &r) ||
      r.right - r.left < 400 || r.bottom - r.top < 300)
    return TRUE;
  search->found = window;
  return FALSE;
}

BOOL CALLBACK FindUnpainted(HWND window, LPARAM lp) {
  if (!IsWindowVisible(window) || !GetUpdateRect(window, nullptr, FALSE)) return TRUE;
  *reinterpret_cast<bool*>(lp) = true;
  return FALSE;
}

// Painted: neither the window nor a shown child of it waits for WM_PAINT.
bool Painted(HWND window) {
  bool waiting = GetUpdateRect(window, nullptr, FALSE) != FALSE;
  if (!waiting) EnumChildWindows(window, FindUnpainted, reinterpret_cast<LPARAM>(&waiting));
  return !waiting;
}

// Milliseconds from the start of the program until its window is shown, painted and
// answers a message; negative when it did not within the limit. The program is closed after.
double StartUntilAnswering(const std::wstring& folder, const wchar_t* program) {
  std::wstring line = L"\"" + folder + program + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  const double start = Seconds();
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup, &info))
    return -1;
  CloseHandle(info.hThread);
  double took = -1;
  Search search{info.dwProcessId, nullptr};
  while ((Seconds() - start) * 1000 < kLimit && WaitForSingleObject(info.hProcess, 2) == WAIT_TIMEOUT) {
    if (!search.found) EnumWindows(FindShown, reinterpret_cast<LPARAM>(&search));
    DWORD_PTR answer = 0;
    if (search.found && Painted(search.found) &&
        SendMessageTimeoutW(search.found, WM_NULL, 0, 0, SMTO_BLOCK, kLimit, &answer)) {
      took = (Seconds() - start) * 1000;
      break;
    }
  }
  if (search.found) PostMessageW(search.found, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(info.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(info.hProcess, 1);
  WaitForSingleObject(info.hProcess, 5000);
  CloseHandle(info.hProcess);
  return took;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int Run(int rounds) {
  // A program folder of its own: the album writes its profile beside itself.
  TempFolder folder;
  for (const wchar_t* file : {L"Albrix.exe", L"MinimalWindow.exe", L"VelmoButton.ocx", L"VelmoTooltip.ocx",
                              L"VelmoVSBar.ocx", L"VelmoHSBar.ocx", L"VelmoProcessBar.ocx"})
    if (!CopyFileW((ProgramFolder() + file).c_str(), (folder / file).c_str(), FALSE)) {
      std::fprintf(stderr, "missing %ls beside the benchmark\n", file);
      return 1;
    }
  // One start of each first: the libraries' first load is no start-up of the program.
  StartUntilAnswering(folder.Path(), L"MinimalWindow.exe");
  StartUntilAnswering(folder.Path(), L"Albrix.exe");
  std::vector<double> minimal, album;
  for (int round = 0; round < rounds; ++round) {
    const double m = StartUntilAnswering(folder.Path(), L"MinimalWindow.exe");
    const double a = StartUntilAnswering(folder.Path(), L"Albrix.exe");
    if (m < 0 || a < 0) {
      std::fprintf(stderr, "round %d: a window did not come within %lu ms\n", round, kLimit);
      return 1;
    }
    minimal.push_back(m);
    album.push_back(a);
    std::printf("round %2d: minimal %7.1f ms, album %7.1f ms\n", round, m, a);
  }
  const double m = Median(minimal), a = Median(album);
  std::printf("median of %d: minimal window %.1f ms, album main window %.1f ms, ratio %.2f\n", rounds, m, a, a / m);
  return 0;
}

}  // namespace
}  // namespace albrix::test

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  return albrix::test::Run(rounds);
}

// Figures, not a test: the list box filled with 100,000 items (AutoRefresh off) and scrolled
// 1,000 times one row at a time, each as a ratio to the platform's own visible list box
// filled and scrolled the same way in the same run; and one row's scroll in a list of
// 100,000 items against one in a list of 100 (the goal is about 1).
// Run: build/wine-run build/bin/listbox_benchmark.exe (pinned to one CPU for steady figures:
// taskset -c 0 build/wine-run ...).
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "ControlLibraryFile.h"
#include "DispatchCalls.h"
#include "TestContainer.h"
#include "VelmoListBox.h"

namespace albrix::test {
namespace {

constexpr long kItems = 100000;
constexpr long kSmall = 100;
constexpr long kScrolls = 1000;
constexpr RECT kPlace{10, 10, 210, 210};
constexpr DISPID kAddItem = 0x60030033, kAutoRefresh = 0x68030001, kTopIndex = 0x68030017;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

std::wstring ItemText(long i) { return L"邮票 " + std::to_wstring(i) + L" 号"; }

struct Figures {
  double fill = 0;
  double scroll = 0;
};

// Our list box, hosted as a program hosts it and called by member identifier.
Figures OurListBox(const ControlLibraryFile& library, long items) {
  TestContainer container;
  TestContainer::Options options;
  options.show = true;
  options.position = kPlace;
  ComRef<IUnknown> control = library.Create(CLSID_vmListBox);
  Figures figures;
  if (!control || FAILED(container.Site(control.get(), options))) return figures;
  IDispatch* list = container.Control();
  Variant off(false), on(true);
  Put(list, kAutoRefresh, off);
  auto start = Clock::now();
  for (long i = 0; i < items; ++i) {
    Variant text(ItemText(i).c_str());
    Invoke(list, kAddItem, DISPATCH_METHOD, &text, 1, nullptr);
  }
  figures.fill = Seconds(start);
  Put(list, kAutoRefresh, on);  // repaints: the bar takes the range
  const long range = items - 15;
  start = Clock::now();
  for (long i = 1; i <= kScrolls; ++i) {
    Variant top((i / range) % 2 ? range - i % range : i % range);
    Put(list, kTopIndex, top);
  }
  figures.scroll = Seconds(start);
  return figures;
}

// The platform's list box, visible, filled with redrawing off, scrolled a row at a time
// with each scroll painted.
Figures PlatformListBox(HWND parent, long items) {
  HWND list = CreateWindowExW(WS_EX_CLIENTEDGE, L"listbox", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT,
                              0, 0, 200, 200, parent, nullptr, nullptr, nullptr);
  Figures figures;
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  auto start = Clock::now();
  for (long i = 0; i < items; ++i) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ItemText(i).c_str()));
  figures.fill = Seconds(start);
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  UpdateWindow(list);
  const long range = items - 15;
  start = Clock::now();
  for (long i = 1; i <= kScrolls; ++i) {
    SendMessageW(list, LB_SETTOPINDEX, (i / range) % 2 ? range - i % range : i % range, 0);
    UpdateWindow(list);
  }
  figures.scroll = Seconds(start);
  DestroyWindow(list);
  return figures;
}

int Run() {
  if (FAILED(OleInitialize(nullptr))) return 1;
  int result = 0;
  {
    const ControlLibraryFile library(L"VelmoListBox.ocx");
    if (!library.Module()) {
      std::fprintf(stderr, "VelmoListBox.ocx did not load\n");
      result = 1;
    } else {
      HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 10, 10, 220, 220, nullptr, nullptr,
                                    nullptr, nullptr);
      const Figures platform = PlatformListBox(parent, kItems);
      const Figures ours = OurListBox(library, kItems);
      const Figures small = OurListBox(library, kSmall);
      DestroyWindow(parent);
      std::printf("fill %ld items:        ours %.3f s, platform %.3f s, ratio %.2f\n", kItems, ours.fill,
                  platform.fill, ours.fill / platform.fill);
      std::printf("%ld one-row scrolls:  ours %.3f s, platform %.3f s, ratio %.2f\n", kScrolls, ours.scroll,
                  platform.scroll, ours.scroll / platform.scroll);
      std::printf("one row at %ld items against %ld items: %.3f ms / %.3f ms, ratio %.2f\n", kItems, kSmall,
                  1000 * ours.scroll / kScrolls, 1000 * small.scroll / kScrolls, ours.scroll / small.scroll);
    }
  }
  OleUninitialize();
  return result;
}

}  // namespace
}  // namespace albrix::test

int main() { return albrix::test::Run(); }

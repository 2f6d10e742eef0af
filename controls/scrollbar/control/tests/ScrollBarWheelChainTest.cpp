// Both scroll-bar libraries watching one window for the wheel, as a form's two bars do, let go
// in either order and unloaded: the window keeps working, the bar still watching still hears
// the wheel, and no procedure of an unloaded library stays on the window.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "ScrollBarCases.h"
#include "TestPictures.h"

namespace albrix::test {
namespace {

// One bar of one library watching the window, and where that library's image lay.
struct Watcher {
  const BarCase* bar = nullptr;
  std::unique_ptr<ControlLibraryFile> library;
  ComRef<IDispatch> control;
  ULONG_PTR imageStart = 0;
  ULONG_PTR imageEnd = 0;

  bool Holds(LONG_PTR address) const {
    const auto at = static_cast<ULONG_PTR>(address);
    return at >= imageStart && at < imageEnd;
  }
  long Value() const {
    Variant value;
    EXPECT_EQ(S_OK, Get(control.get(), kValue, value).hr);
    return value.lVal;
  }
  // The bar goes and its library is unloaded.
  void Unload() {
    control.reset();
    library.reset();
  }
};

Watcher Watch(const BarCase& bar, HWND window) {
  Watcher watcher;
  watcher.bar = &bar;
  watcher.library = std::make_unique<ControlLibraryFile>(bar.file);
  const HMODULE module = watcher.library->Module();
  EXPECT_NE(nullptr, module) << bar.name;
  if (!module) return watcher;
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(module);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(reinterpret_cast<const BYTE*>(module) + dos->e_lfanew);
  watcher.imageStart = reinterpret_cast<ULONG_PTR>(module);
  watcher.imageEnd = watcher.imageStart + nt->OptionalHeader.SizeOfImage;
  watcher.control = watcher.library->Create(*bar.clsid).As<IDispatch>(IID_IDispatch);
  auto init = watcher.control.As<IPersistStreamInit>(IID_IPersistStreamInit);
  EXPECT_TRUE(init && SUCCEEDED(init->InitNew())) << bar.name;
  long handle = static_cast<long>(reinterpret_cast<LONG_PTR>(window));
  EXPECT_EQ(S_OK, CallWithLongRef(watcher.control.get(), kWatchWheel, handle).hr) << bar.name;
  return watcher;
}

void Wheel(HWND window) { SendMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(5, 5)); }

// The window still answers as its own procedure does.
void ExpectWorkingWindow(HWND window) {
  ASSERT_TRUE(SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"邮票目录")));
  wchar_t text[16] = {};
  EXPECT_EQ(4, SendMessageW(window, WM_GETTEXT, 16, reinterpret_cast<LPARAM>(text)));
  EXPECT_STREQ(L"邮票目录", text);
}

struct ReleaseOrder {
  const char* name;
  int goesFirst;  // 0: the bar that watched first goes first
};

class ScrollBarWheelChainTest : public ::testing::TestWithParam<ReleaseOrder> {
 protected:
  OleApartment ole_;
};

TEST_P(ScrollBarWheelChainTest, TheWindowOutlivesBothWatchingLibrariesInEitherOrder) {
  HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, window);
  const LONG_PTR own = GetWindowLongPtrW(window, GWLP_WNDPROC);
  std::array<Watcher, 2> watchers{Watch(kVSBar, window), Watch(kHSBar, window)};
  Wheel(window);
  for (const Watcher& watcher : watchers) EXPECT_EQ(1, watcher.Value()) << watcher.bar->name;

  const int first = GetParam().goesFirst;
  for (const int gone : {first, 1 - first}) {
    SCOPED_TRACE(watchers[gone].bar->name);
    watchers[gone].Unload();
    ASSERT_EQ(nullptr, GetModuleHandleW(watchers[gone].bar->file)) << "the library stayed loaded";
    // Checked before any message: a procedure of an unloaded library would take it. Read in
    // both character sets: read in the other one than it was set in, a procedure is a handle.
    for (const LONG_PTR procedure : {GetWindowLongPtrW(window, GWLP_WNDPROC), GetWindowLongPtrA(window, GWLP_WNDPROC)})
      for (const Watcher& watcher : watchers)
        ASSERT_FALSE(!watcher.control && watcher.Holds(procedure)) << "the window is left on an unloaded library";
    ExpectWorkingWindow(window);
    Watcher& staying = watchers[1 - gone];
    if (staying.control) {
      const long before = staying.Value();
      Wheel(window);
      EXPECT_EQ(before + 1, staying.Value()) << staying.bar->name << " no longer hears the wheel";
    }
  }
  EXPECT_EQ(own, GetWindowLongPtrW(window, GWLP_WNDPROC));
  DestroyWindow(window);
}

INSTANTIATE_TEST_SUITE_P(Orders, ScrollBarWheelChainTest,
                         ::testing::Values(ReleaseOrder{"FirstWatcherFirst", 0}, ReleaseOrder{"LastWatcherFirst", 1}),
                         [](const ::testing::TestParamInfo<ReleaseOrder>& info) { return info.param.name; });

}  // namespace
}  // namespace albrix::test

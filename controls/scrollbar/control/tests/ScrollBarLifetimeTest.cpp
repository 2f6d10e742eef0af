// The scroll-bar libraries over many controls' lifetimes: nothing of a control stays behind,
// and a library unloaded while its thread runs on lets that thread end.
#include <windows.h>

#include <gtest/gtest.h>

#include "ControlPicture.h"
#include "GuiObjectCount.h"
#include "ScrollBarCases.h"
#include "TestPictures.h"

namespace albrix::test {
namespace {

class ScrollBarLifetimeTest : public ScrollBarTest {
 protected:
  // One control's life: shown, painted, pressed, dragged, reskinned, themed, gone.
  void Cycle() {
    TestContainer::Options options = Placed(Bar(), 120);
    options.show = true;
    Site(options);
    UpdateWindow(container.Window());
    Send(WM_LBUTTONDOWN, MK_LBUTTON, At(Bar(), 8, 115));  // starts the repeat timer
    Send(WM_MOUSEMOVE, MK_LBUTTON, At(Bar(), 8, 60));
    Send(WM_LBUTTONUP, 0, At(Bar(), 8, 60));
    Send(WM_MOUSEMOVE, 0, At(Bar(), 8, 20));
    Send(WM_MOUSELEAVE);
    Send(WM_PAINT);
    PutRef(Control(), kSkin, BitmapPicture(64, 68, RGB(90, 90, 90)).get());
    PutBool(kTheme, true);
    Send(WM_PAINT);
    PutBool(kTheme, false);
    PutLong(kValue, 50);
    { ControlPicture picture(control.get(), 16, 120); }
    container.Unsite();
    control.reset();
  }
};

TEST_P(ScrollBarLifetimeTest, ThirtyControlsLeaveNoGuiObjects) {
  for (int i = 0; i < 3; ++i) Cycle();  // first-use objects: window class, theme data, caches
  const GuiObjectCount before = GuiObjectCount::Now();
  for (int i = 0; i < 30; ++i) Cycle();  // a leak of one object a control shows as thirty
  const GuiObjectCount after = GuiObjectCount::Now();
  EXPECT_GT(before.gdi, 0u);
  EXPECT_EQ(before.gdi, after.gdi);
  EXPECT_EQ(before.user, after.user);
}

DWORD WINAPI UseAndUnload(void* file) {
  if (FAILED(OleInitialize(nullptr))) return 1;
  DWORD result = 2;
  {
    ControlLibraryFile library(static_cast<const wchar_t*>(file));
    ComRef<IUnknown> control = library.Create(kVSBar.file == file ? CLSID_vmVSBar : CLSID_vmHSBar);
    auto init = control.As<IPersistStreamInit>(IID_IPersistStreamInit);
    auto dispatch = control.As<IDispatch>(IID_IDispatch);
    HWND watched = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    if (init && dispatch && SUCCEEDED(init->InitNew())) {
      long window = static_cast<long>(reinterpret_cast<LONG_PTR>(watched));
      if (SUCCEEDED(CallWithLongRef(dispatch.get(), kWatchWheel, window).hr)) result = 0;
    }
    init.reset();
    dispatch.reset();
    control.reset();
    DestroyWindow(watched);
  }
  OleUninitialize();
  return result;
}

TEST_P(ScrollBarLifetimeTest, LibraryUnloadedBeforeItsThreadEndsLetsTheThreadEnd) {
  const HANDLE thread = CreateThread(nullptr, 0, UseAndUnload, const_cast<wchar_t*>(Bar().file), 0, nullptr);
  ASSERT_NE(thread, nullptr);
  const DWORD waited = WaitForSingleObject(thread, 10000);
  if (waited != WAIT_OBJECT_0) TerminateThread(thread, 3);
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  CloseHandle(thread);
  EXPECT_EQ(WAIT_OBJECT_0, waited) << "the thread hung at its end";
  EXPECT_EQ(0u, code);
}

INSTANTIATE_TEST_SUITE_P(Bars, ScrollBarLifetimeTest, ::testing::Values(kVSBar, kHSBar), CaseName);

}  // namespace
}  // namespace albrix::test

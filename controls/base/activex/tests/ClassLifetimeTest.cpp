// Every class of every control library beside this program, created from its file and
// released without any other call: the library may be unloaded again and keeps no GDI
// object, whatever the class and in whatever order objects of several libraries go. Every
// control class sited, its window subclassed by its host and gone before the control: the
// library unloads.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

#include "ComRef.h"
#include "ControlLibraryFile.h"
#include "GuiObjectCount.h"
#include "LibraryClasses.h"
#include "OleApartment.h"
#include "TestContainer.h"

namespace albrix::test {
namespace {

using CanUnloadNowFunction = HRESULT STDAPICALLTYPE();

class ClassLifetimeTest : public ::testing::TestWithParam<LibraryClass> {
 protected:
  OleApartment ole;
};

void CreateAndRelease(const ControlLibraryFile& library, REFCLSID clsid) {
  ComRef<IUnknown> object = library.Create(clsid);
  ASSERT_TRUE(object) << "the class object creates no object";
  EXPECT_EQ(0u, object.detach()->Release()) << "a reference is left after release";
}

TEST_P(ClassLifetimeTest, CreatedAndReleasedLeavesTheLibraryFreeToUnloadAndNoGdiObject) {
  ControlLibraryFile library(GetParam().file.c_str());
  ASSERT_TRUE(library.Module());
  auto* canUnloadNow = library.Export<CanUnloadNowFunction>("DllCanUnloadNow");
  ASSERT_TRUE(canUnloadNow);
  // What the platform makes on first use stays: only the rounds after the first can tell.
  CreateAndRelease(library, GetParam().clsid);
  EXPECT_EQ(S_OK, canUnloadNow()) << "objects of the library are still alive";
  const GuiObjectCount before = GuiObjectCount::Now();
  for (int round = 0; round < 100 && !HasFailure(); ++round) CreateAndRelease(library, GetParam().clsid);
  EXPECT_EQ(before.gdi, GuiObjectCount::Now().gdi) << "GDI objects left after 100 rounds";
  EXPECT_EQ(S_OK, canUnloadNow()) << "objects of the library are still alive";
}

INSTANTIATE_TEST_SUITE_P(Libraries, ClassLifetimeTest, ::testing::ValuesIn(LibraryClasses()),
                         [](const ::testing::TestParamInfo<LibraryClass>& info) { return TestName(info.param); });

// A host that replaced a control window's procedure itself, as hosts without the platform's
// subclass chain do, passing every message on to the procedure it found.
constexpr wchar_t kBelowHost[] = L"AlbrixTestBelowHost";

LRESULT CALLBACK HostProcedure(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  const auto below = reinterpret_cast<WNDPROC>(GetPropW(window, kBelowHost));
  if (message == WM_NCDESTROY) RemovePropW(window, kBelowHost);
  return CallWindowProcW(below, window, message, wp, lp);
}

void SubclassAsAHost(HWND window) {
  SetPropW(window, kBelowHost, reinterpret_cast<HANDLE>(GetWindowLongPtrW(window, GWLP_WNDPROC)));
  SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HostProcedure));
}

// How the control's window ends: before the control is released, or with it.
enum class WindowEnd { kControlClosed, kHostWindowDestroyed, kControlReleased };

const char* WindowEndName(WindowEnd end) {
  switch (end) {
    case WindowEnd::kControlClosed:
      return "Closed";
    case WindowEnd::kHostWindowDestroyed:
      return "HostWindowGone";
    default:
      return "ReleasedWithItsWindow";
  }
}

void PrintTo(WindowEnd end, std::ostream* out) { *out << WindowEndName(end); }

std::vector<std::tuple<LibraryClass, WindowEnd>> ControlsAndWindowEnds() {
  std::vector<std::tuple<LibraryClass, WindowEnd>> cases;
  for (const LibraryClass& cls : LibraryClasses())
    if (cls.control)
      for (WindowEnd end : {WindowEnd::kControlClosed, WindowEnd::kHostWindowDestroyed, WindowEnd::kControlReleased})
        cases.emplace_back(cls, end);
  return cases;
}

class HostSubclassedWindowTest : public ::testing::TestWithParam<std::tuple<LibraryClass, WindowEnd>> {
 protected:
  OleApartment ole;
};

TEST_P(HostSubclassedWindowTest, WindowAndControlGoneTheLibraryUnloads) {
  const auto& [cls, end] = GetParam();
  auto library = std::make_unique<ControlLibraryFile>(cls.file.c_str());
  ASSERT_TRUE(library->Module());
  auto* canUnloadNow = library->Export<CanUnloadNowFunction>("DllCanUnloadNow");
  ASSERT_TRUE(canUnloadNow);
  {
    ComRef<IUnknown> control = library->Create(cls.clsid);
    ASSERT_TRUE(control);
    TestContainer container;
    TestContainer::Options options;
    options.show = true;
    ASSERT_EQ(S_OK, container.Site(control.get(), options));
    const HWND window = container.ControlWindow();
    ASSERT_TRUE(IsWindow(window));
    SubclassAsAHost(window);
    SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));  // through the host and the control's procedures
    if (end == WindowEnd::kControlClosed) container.Unsite();
    if (end == WindowEnd::kHostWindowDestroyed) DestroyWindow(container.Window());
    if (end == WindowEnd::kControlReleased) container.Drop();
    EXPECT_EQ(end == WindowEnd::kControlReleased, IsWindow(window) != FALSE);
    container.Unsite();
    EXPECT_EQ(0u, control.detach()->Release()) << "a reference is left after release";
    EXPECT_FALSE(IsWindow(window));
  }
  EXPECT_EQ(S_OK, canUnloadNow()) << "objects of the library are still alive";
  library.reset();
  EXPECT_EQ(nullptr, GetModuleHandleW(cls.file.c_str())) << "the library stays loaded";
}

INSTANTIATE_TEST_SUITE_P(Libraries, HostSubclassedWindowTest, ::testing::ValuesIn(ControlsAndWindowEnds()),
                         [](const ::testing::TestParamInfo<std::tuple<LibraryClass, WindowEnd>>& info) {
                           return TestName(std::get<0>(info.param)) + "_" + WindowEndName(std::get<1>(info.param));
                         });

// One object of every class of every library at once, released first to last and then last
// to first: each library may be unloaded after either.
TEST(EveryClassTogether, ReleasedInEitherOrderLeavesEveryLibraryFreeToUnload) {
  OleApartment ole;
  const std::vector<LibraryClass> classes = LibraryClasses();
  ASSERT_FALSE(classes.empty());
  std::vector<std::unique_ptr<ControlLibraryFile>> libraries;
  std::vector<const ControlLibraryFile*> libraryOf;  // class by class; a library's classes are listed together
  for (const LibraryClass& cls : classes) {
    if (libraries.empty() || libraries.back()->Module() != GetModuleHandleW(cls.file.c_str()))
      libraries.push_back(std::make_unique<ControlLibraryFile>(cls.file.c_str()));
    libraryOf.push_back(libraries.back().get());
  }
  for (bool reversed : {false, true}) {
    std::vector<ComRef<IUnknown>> objects;
    for (std::size_t i = 0; i < classes.size(); ++i) {
      objects.push_back(libraryOf[i]->Create(classes[i].clsid));
      EXPECT_TRUE(objects.back()) << TestName(classes[i]);
    }
    if (reversed) std::reverse(objects.begin(), objects.end());
    for (ComRef<IUnknown>& object : objects) object.reset();
    for (const auto& library : libraries)
      EXPECT_EQ(S_OK, library->Export<CanUnloadNowFunction>("DllCanUnloadNow")())
          << "released " << (reversed ? "last to first" : "first to last");
  }
}

}  // namespace
}  // namespace albrix::test

// A control library loaded from its file: it says when it may be unloaded, and after an
// unload a new load of it creates working controls again.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "ControlLibraryFile.h"
#include "OleApartment.h"
#include "TestContainer.h"
#include "VelmoCommandButton.h"

namespace albrix::test {
namespace {

using CanUnloadFn = HRESULT STDAPICALLTYPE();

// With no object alive the library may unload. A live control forbids unloading, and so does a
// server lock, even after the factory pointer that took it is released.
TEST(LibraryLifetimeTest, MayUnloadOnlyWhenNoObjectOrLockIsLeft) {
  OleApartment ole;
  ControlLibraryFile library(L"VelmoButton.ocx");
  auto* canUnload = library.Export<CanUnloadFn>("DllCanUnloadNow");
  ASSERT_TRUE(canUnload);
  EXPECT_EQ(S_OK, canUnload());
  {
    ComRef<IUnknown> control = library.Create(CLSID_vmButton);
    ASSERT_TRUE(control);
    EXPECT_EQ(S_FALSE, canUnload());
  }
  EXPECT_EQ(S_OK, canUnload());
  ComRef<IClassFactory> factory = library.ClassObject(CLSID_vmButton);
  ASSERT_TRUE(factory);
  factory->LockServer(TRUE);
  factory.reset();
  EXPECT_EQ(S_FALSE, canUnload());
  // The lock is counted by the library, not by the factory object, so unlocking through a newly
  // obtained class object balances it.
  library.ClassObject(CLSID_vmButton)->LockServer(FALSE);
  EXPECT_EQ(S_OK, canUnload());
}

TEST(LibraryLifetimeTest, UnknownClassIsRefused) {
  ControlLibraryFile library(L"VelmoButton.ocx");
  auto* get = library.Export<HRESULT STDAPICALLTYPE(REFCLSID, REFIID, void**)>("DllGetClassObject");
  ASSERT_TRUE(get);
  // Starts non-null, so the check below shows the export clears the out pointer when it refuses.
  void* object = reinterpret_cast<void*>(1);
  // IID_IUnknown used as a class identifier names a class the library does not serve.
  EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, get(IID_IUnknown, IID_IClassFactory, &object));
  EXPECT_EQ(nullptr, object);
}

TEST(LibraryLifetimeTest, ControlsWorkAgainAfterTheLibraryWasUnloadedAndLoaded) {
  OleApartment ole;
  // The second load shows the library works again after a full unload in the same process.
  for (int load = 0; load < 2; ++load) {
    auto library = std::make_unique<ControlLibraryFile>(L"VelmoButton.ocx");
    ComRef<IUnknown> control = library->Create(CLSID_vmButton);
    ASSERT_TRUE(control);
    {
      TestContainer container;
      ASSERT_EQ(S_OK, container.Site(control.get()));
      HWND window = container.ControlWindow();
      SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
      SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
      EXPECT_EQ(1u, container.Events().Count(4)) << "load " << load;
    }
    // The control is released before the library, so no code of an unloaded module runs. The
    // module handle check then shows the file has left the process.
    control.reset();
    library.reset();
    EXPECT_EQ(nullptr, GetModuleHandleW(L"VelmoButton.ocx"));
  }
}

}  // namespace
}  // namespace albrix::test

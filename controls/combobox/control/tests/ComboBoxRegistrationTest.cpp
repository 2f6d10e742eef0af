// Registration of the combo box library with regsvr32 and creation by ProgID; the pictures
// the library carries. Registering changes the prefix's registry, so this test holds the
// registry lock and unregisters what it registered.
#include <windows.h>

#include <gtest/gtest.h>

#include <utility>

#include "ComRef.h"
#include "ComboBoxTesting.h"
#include "Registered.h"

namespace albrix::test {
namespace {

TEST(ComboBoxRegistrationTest, RegistersCreatesByProgIdAndUnregisters) {
  OleApartment ole;
  Registered registered(L"VelmoComboBox.ocx");
  ASSERT_EQ(0u, registered.Code());
  ExpectClassRegistered(registered, CLSID_vmComboBox, L"VelmoComboBox.vmComboBox", LIBID_VelmoComboBox);
  {
    ComRef<ITypeLib> typeLib;
    EXPECT_EQ(S_OK, LoadRegTypeLib(LIBID_VelmoComboBox, 1, 1, 0x409, typeLib.put()));
    ComRef<IDispatch> control;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_vmComboBox, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, control.put_void()));
    Variant value;
    EXPECT_EQ(S_OK, Get(control.get(), kListIndex, value).hr);
    EXPECT_EQ(-1, value.lVal);
  }
  CoFreeUnusedLibraries();
  ASSERT_EQ(0u, registered.Unregister());
  CLSID clsid{};
  EXPECT_NE(S_OK, CLSIDFromProgID(L"VelmoComboBox.vmComboBox", &clsid));
}

TEST(ComboBoxRegistrationTest, LibraryCarriesItsDefaultSkinsAndToolboxPicture) {
  const std::pair<int, SIZE> pictures[] = {{101, {102, 18}}, {102, {64, 68}}, {30000, {16, 15}}};
  for (const auto& picture : pictures) {
    const SIZE size = BitmapResourceSize(L"VelmoComboBox.ocx", picture.first);
    EXPECT_EQ(picture.second.cx, size.cx) << picture.first;
    EXPECT_EQ(picture.second.cy, size.cy) << picture.first;
  }
}

}  // namespace
}  // namespace albrix::test

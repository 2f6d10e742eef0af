// Registration of the combo box library with regsvr32 and creation by ProgID; the pictures
// the library carries. Registering changes the prefix's registry, so this test holds the
// registry lock and unregisters what it registered.
#include <windows.h>

#include <gtest/gtest.h>

#include "ComRef.h"
#include "ComboBoxTesting.h"
#include "Registered.h"

namespace albrix::test {
namespace {

TEST(ComboBoxRegistrationTest, RegistersCreatesByProgIdAndUnregisters) {
  OleApartment ole;
  Registered registered(L"VelmoComboBox.ocx");
  ASSERT_EQ(0u, registered.Code());
  CLSID clsid{};
  ASSERT_EQ(S_OK, CLSIDFromProgID(L"VelmoComboBox.vmComboBox", &clsid));
  EXPECT_TRUE(IsEqualCLSID(CLSID_vmComboBox, clsid));
  EXPECT_EQ(0, _wcsicmp(registered.Path().c_str(), ClassKeyValue(clsid, L"InprocServer32").c_str()));
  EXPECT_EQ(L"VelmoComboBox.vmComboBox", ClassKeyValue(clsid, L"ProgID"));
  EXPECT_EQ(L"", ClassKeyValue(clsid, L"Control"));
  EXPECT_EQ(L"1.1", ClassKeyValue(clsid, L"Version"));
  EXPECT_EQ(registered.Path() + L", 30000", ClassKeyValue(clsid, L"ToolboxBitmap32"));
  {
    ComRef<ITypeLib> typeLib;
    EXPECT_EQ(S_OK, LoadRegTypeLib(LIBID_VelmoComboBox, 1, 1, 0x409, typeLib.put()));
    ComRef<IDispatch> control;
    ASSERT_EQ(S_OK, CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, control.put_void()));
    Variant value;
    EXPECT_EQ(S_OK, Get(control.get(), kListIndex, value).hr);
    EXPECT_EQ(-1, value.lVal);
  }
  CoFreeUnusedLibraries();
  ASSERT_EQ(0u, registered.Unregister());
  EXPECT_NE(S_OK, CLSIDFromProgID(L"VelmoComboBox.vmComboBox", &clsid));
}

TEST(ComboBoxRegistrationTest, LibraryCarriesItsDefaultSkinsAndToolboxPicture) {
  HMODULE module = LoadLibraryExW(FullPath(L"VelmoComboBox.ocx").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_TRUE(module);
  const struct {
    int id;
    SIZE size;
  } pictures[] = {{101, {102, 18}}, {102, {64, 68}}, {30000, {16, 15}}};
  for (auto& picture : pictures) {
    HBITMAP bitmap = static_cast<HBITMAP>(LoadImageW(module, MAKEINTRESOURCEW(picture.id), IMAGE_BITMAP, 0, 0, 0));
    ASSERT_TRUE(bitmap) << picture.id;
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    EXPECT_EQ(picture.size.cx, info.bmWidth) << picture.id;
    EXPECT_EQ(picture.size.cy, info.bmHeight) << picture.id;
    DeleteObject(bitmap);
  }
  FreeLibrary(module);
}

}  // namespace
}  // namespace albrix::test

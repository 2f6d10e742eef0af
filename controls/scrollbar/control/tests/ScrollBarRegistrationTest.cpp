// Registration of the scroll-bar libraries with regsvr32 and creation by ProgID; the
// pictures the libraries carry. Registering changes the prefix's registry, so these tests
// hold the registry lock and unregister what they registered.
#include <windows.h>

#include <gtest/gtest.h>

#include "ComRef.h"
#include "Registered.h"
#include "ScrollBarCases.h"

namespace albrix::test {
namespace {

using ScrollBarRegistrationTest = ::testing::TestWithParam<BarCase>;

TEST_P(ScrollBarRegistrationTest, RegistersCreatesByProgIdAndUnregisters) {
  OleApartment ole;
  const BarCase& bar = GetParam();
  Registered registered(bar.file);
  ASSERT_EQ(0u, registered.Code());
  CLSID clsid{};
  ASSERT_EQ(S_OK, CLSIDFromProgID(bar.progId, &clsid));
  EXPECT_TRUE(IsEqualCLSID(*bar.clsid, clsid));
  EXPECT_EQ(0, _wcsicmp(registered.Path().c_str(), ClassKeyValue(clsid, L"InprocServer32").c_str()));
  EXPECT_EQ(bar.progId, ClassKeyValue(clsid, L"ProgID"));
  EXPECT_EQ(L"", ClassKeyValue(clsid, L"Control"));
  EXPECT_EQ(L"1.1", ClassKeyValue(clsid, L"Version"));
  EXPECT_EQ(registered.Path() + L", 30000", ClassKeyValue(clsid, L"ToolboxBitmap32"));
  wchar_t libid[40];
  StringFromGUID2(*bar.libid, libid, 40);
  EXPECT_EQ(libid, ClassKeyValue(clsid, L"TypeLib"));
  {
    ComRef<ITypeLib> typeLib;
    EXPECT_EQ(S_OK, LoadRegTypeLib(*bar.libid, 1, 1, 0x409, typeLib.put()));
    ComRef<IDispatch> control;
    ASSERT_EQ(S_OK, CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, control.put_void()));
    Variant value;
    EXPECT_EQ(S_OK, Get(control.get(), kMax, value).hr);
    EXPECT_EQ(100, value.lVal);
  }
  CoFreeUnusedLibraries();
  ASSERT_EQ(0u, registered.Unregister());
  EXPECT_NE(S_OK, CLSIDFromProgID(bar.progId, &clsid));
  EXPECT_EQ(L"<missing>", ClassKeyValue(*bar.clsid, L""));
}

TEST_P(ScrollBarRegistrationTest, LibraryCarriesItsDefaultSkinAndToolboxPicture) {
  HMODULE module = LoadLibraryExW(FullPath(GetParam().file).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_TRUE(module);
  const struct {
    int id;
    SIZE size;
  } pictures[] = {{101, GetParam().skin}, {30000, {16, 15}}};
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

INSTANTIATE_TEST_SUITE_P(Bars, ScrollBarRegistrationTest, ::testing::Values(kVSBar, kHSBar), CaseName);

}  // namespace
}  // namespace albrix::test

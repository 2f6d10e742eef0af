// Registration with regsvr32 and creation by ProgID; a control in a container we did not
// write (the ATL host window). These tests change the prefix's registry, so they hold one
// resource lock and each unregisters what it registered.
#include <windows.h>
#include <olectl.h>

#include <gtest/gtest.h>

#include <string>

#include "ComRef.h"
#include "ControlPicture.h"
#include "DispatchCalls.h"
#include "EventRecorder.h"
#include "OleApartment.h"
#include "Registered.h"
#include "TooltipInterfaces.h"
#include "VelmoCommandButton.h"
#include "VelmoProcessBar.h"

namespace albrix::test {
namespace {

struct LibraryCase {
  const wchar_t* file;
  const wchar_t* progId;
  const CLSID* clsid;
  const GUID* libid;
  const wchar_t* member;
  DISPID id;
};

std::string LibraryName(std::size_t index) {
  static const char* const kNames[] = {"Button", "ProcessBar", "Tooltip"};
  return kNames[index];
}

class RegistrationTest : public ::testing::TestWithParam<LibraryCase> {
 protected:
  OleApartment ole;
};

TEST_P(RegistrationTest, RegistersCreatesByProgIdAndUnregisters) {
  const LibraryCase& lib = GetParam();
  Registered registered(lib.file);
  ASSERT_EQ(0u, registered.Code());

  CLSID clsid{};
  ASSERT_EQ(S_OK, CLSIDFromProgID(lib.progId, &clsid));
  EXPECT_TRUE(IsEqualCLSID(*lib.clsid, clsid));
  EXPECT_EQ(0, _wcsicmp(registered.Path().c_str(), ClassKeyValue(clsid, L"InprocServer32").c_str()));
  EXPECT_EQ(L"", ClassKeyValue(clsid, L"Control"));
  EXPECT_EQ(registered.Path() + L", 30000", ClassKeyValue(clsid, L"ToolboxBitmap32"));
  EXPECT_EQ(lib.progId, ClassKeyValue(clsid, L"ProgID"));
  EXPECT_EQ(L"1.0", ClassKeyValue(clsid, L"Version"));
  EXPECT_NE(L"<missing>", ClassKeyValue(clsid, L"MiscStatus\\1"));
  {
    ComRef<ITypeLib> typeLib;
    EXPECT_EQ(S_OK, LoadRegTypeLib(*lib.libid, 1, 0, LOCALE_NEUTRAL, typeLib.put()));
    ComRef<IDispatch> control;
    ASSERT_EQ(S_OK, CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, control.put_void()));
    DISPID id = 0;
    LPOLESTR name = const_cast<LPOLESTR>(lib.member);
    EXPECT_EQ(S_OK, control->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id));
    EXPECT_EQ(lib.id, id);
  }
  CoFreeUnusedLibraries();

  ASSERT_EQ(0u, registered.Unregister());
  EXPECT_NE(S_OK, CLSIDFromProgID(lib.progId, &clsid));
  EXPECT_EQ(L"<missing>", ClassKeyValue(*lib.clsid, L""));
  ComRef<ITypeLib> gone;
  EXPECT_NE(S_OK, LoadRegTypeLib(*lib.libid, 1, 0, LOCALE_NEUTRAL, gone.put()));
}

TEST_P(RegistrationTest, LibraryCarriesItsToolboxPicture) {
  HMODULE module = LoadLibraryExW(FullPath(GetParam().file).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_TRUE(module);
  HBITMAP picture = static_cast<HBITMAP>(LoadImageW(module, MAKEINTRESOURCEW(30000), IMAGE_BITMAP, 0, 0, 0));
  ASSERT_TRUE(picture);
  BITMAP info{};
  GetObjectW(picture, sizeof info, &info);
  EXPECT_EQ(16, info.bmWidth);
  EXPECT_EQ(15, info.bmHeight);
  DeleteObject(picture);
  FreeLibrary(module);
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, RegistrationTest,
    ::testing::Values(LibraryCase{L"VelmoButton.ocx", L"VelmoCommandButton.vmButton", &CLSID_vmButton,
                                  &LIBID_VelmoCommandButton, L"Caption", 0x68030000},
                      LibraryCase{L"VelmoProcessBar.ocx", L"VelmoProcessBar.vmProcessBar", &CLSID_vmProcessBar,
                                  &LIBID_VelmoProcessBar, L"Max", 0x6803000D},
                      LibraryCase{L"VelmoTooltip.ocx", L"VelmoTooltip.vmTooltip", &CLSID_vmTooltip,
                                  &LIBID_VelmoTooltip, L"SetTooltip", 0x6003001A}),
    [](const auto& info) { return LibraryName(info.index); });

// ---- the ATL host window of the platform's atl.dll

using AtlAxWinInitFn = BOOL WINAPI();
using AtlAxCreateControlFn = HRESULT WINAPI(LPCOLESTR, HWND, IStream*, IUnknown**);
using AtlAxGetControlFn = HRESULT WINAPI(HWND, IUnknown**);

TEST(AtlHostTest, AtlHostWindowCreatesTheButtonByProgIdAndAClickRaisesClick) {
  OleApartment ole;
  Registered registered(L"VelmoButton.ocx");
  ASSERT_EQ(0u, registered.Code());
  HMODULE atl = LoadLibraryW(L"atl.dll");
  ASSERT_TRUE(atl);
  auto* init = reinterpret_cast<AtlAxWinInitFn*>(reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxWinInit")));
  auto* create =
      reinterpret_cast<AtlAxCreateControlFn*>(reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxCreateControl")));
  auto* getControl =
      reinterpret_cast<AtlAxGetControlFn*>(reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxGetControl")));
  ASSERT_TRUE(init && create && getControl);
  ASSERT_TRUE(init());

  HWND form = CreateWindowExW(0, L"STATIC", L"atl host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 300, 120,
                              nullptr, nullptr, nullptr, nullptr);
  HWND host = CreateWindowExW(0, L"AtlAxWin", nullptr, WS_CHILD | WS_VISIBLE, 10, 10, 120, 30, form, nullptr,
                              nullptr, nullptr);
  ASSERT_TRUE(host);
  ShowWindow(form, SW_SHOWNOACTIVATE);
  ComRef<IUnknown> hostObject;
  ASSERT_EQ(S_OK, create(L"VelmoCommandButton.vmButton", host, nullptr, hostObject.put()));
  ComRef<IUnknown> control;
  ASSERT_EQ(S_OK, getControl(host, control.put()));

  auto events = ComRef<EventRecorder>::Adopt(EventRecorder::Create());
  ComRef<IConnectionPointContainer> points = control.As<IConnectionPointContainer>(IID_IConnectionPointContainer);
  ASSERT_TRUE(points);
  ComRef<IConnectionPoint> point;
  ASSERT_EQ(S_OK, points->FindConnectionPoint(DIID___vmButton, point.put()));
  DWORD cookie = 0;
  ASSERT_EQ(S_OK, point->Advise(static_cast<IDispatch*>(events.get()), &cookie));

  HWND button = nullptr;
  ComRef<IOleInPlaceObject> inPlace = control.As<IOleInPlaceObject>(IID_IOleInPlaceObject);
  ASSERT_TRUE(inPlace);
  ASSERT_EQ(S_OK, inPlace->GetWindow(&button));
  EXPECT_TRUE(IsWindowVisible(button));
  EXPECT_TRUE(IsChild(host, button));
  RECT r{};
  GetClientRect(button, &r);
  EXPECT_EQ(120, r.right);
  EXPECT_EQ(30, r.bottom);
  {
    ControlPicture picture(control.get(), 120, 30);
    EXPECT_EQ(S_OK, picture.Drawn());
    EXPECT_GT(picture.CountOf(GetSysColor(COLOR_BTNTEXT), RECT{0, 0, 120, 30}), 5);  // the caption
  }

  SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 10));
  SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(20, 10));
  EXPECT_EQ(1u, events->Count(4));

  point->Unadvise(cookie);
  point.reset();
  points.reset();
  inPlace.reset();
  control.reset();
  hostObject.reset();
  DestroyWindow(form);
  FreeLibrary(atl);
}

}  // namespace
}  // namespace albrix::test

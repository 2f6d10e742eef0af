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
#include "VelmoFrame.h"
#include "VelmoHyperlink.h"
#include "VelmoProcessBar.h"

namespace albrix::test {
namespace {

// One library to register: its file, ProgID, class and library identifiers, a member name with the
// DISPID it must resolve to, and the test-name suffix. It also holds the type library version,
// which is 1.0 unless given.
struct LibraryCase {
  const wchar_t* file;
  const wchar_t* progId;
  const CLSID* clsid;
  const GUID* libid;
  const wchar_t* member;
  DISPID id;
  const char* name;
  WORD major = 1, minor = 0;
};

// Holds OLE for each whole test, which CoCreateInstance and LoadRegTypeLib in the round trip need.
class RegistrationTest : public ::testing::TestWithParam<LibraryCase> {
 protected:
  OleApartment ole;
};

TEST_P(RegistrationTest, RegistersCreatesByProgIdAndUnregisters) {
  const LibraryCase& lib = GetParam();
  // The lambda runs while the library is registered and the class created. The type library is
  // looked up with LOCALE_NEUTRAL.
  ExpectRegistrationRoundTrip({lib.file, lib.progId, lib.clsid, lib.libid, lib.major, lib.minor, LOCALE_NEUTRAL},
                              [&](IDispatch* control) {
                                DISPID id = 0;
                                LPOLESTR name = const_cast<LPOLESTR>(lib.member);
                                // Resolving the name through the object created by registered
                                // identity checks that it serves its dispatch members with the
                                // expected identifiers.
                                EXPECT_EQ(S_OK, control->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id));
                                EXPECT_EQ(lib.id, id);
                              });
}

TEST_P(RegistrationTest, LibraryCarriesItsToolboxPicture) {
  // 30000 is the resource id that the ToolboxBitmap32 registry value names. A library without that
  // bitmap reads 0 x 0 and fails both checks.
  const SIZE toolbox = BitmapResourceSize(GetParam().file, 30000);
  EXPECT_EQ(16, toolbox.cx);
  EXPECT_EQ(15, toolbox.cy);
}

// Each case's name field becomes the suffix of the generated test name.
INSTANTIATE_TEST_SUITE_P(
    Libraries, RegistrationTest,
    ::testing::Values(LibraryCase{L"VelmoButton.ocx", L"VelmoCommandButton.vmButton", &CLSID_vmButton,
                                  &LIBID_VelmoCommandButton, L"Caption", 0x68030000, "Button"},
                      LibraryCase{L"VelmoProcessBar.ocx", L"VelmoProcessBar.vmProcessBar", &CLSID_vmProcessBar,
                                  &LIBID_VelmoProcessBar, L"Max", 0x6803000D, "ProcessBar"},
                      LibraryCase{L"VelmoTooltip.ocx", L"VelmoTooltip.vmTooltip", &CLSID_vmTooltip,
                                  &LIBID_VelmoTooltip, L"SetTooltip", 0x6003001A, "Tooltip"},
                      LibraryCase{L"VelmoFrame.ocx", L"VelmoFrame.vmFrame", &CLSID_vmFrame, &LIBID_VelmoFrame,
                                  L"BevelAngle", 0x68030000, "Frame", 1, 1},
                      LibraryCase{L"VelmoHyperlink.ocx", L"VelmoHyperlink.vmHyperlink", &CLSID_vmHyperlink,
                                  &LIBID_VelmoHyperlink, L"Enabled", 0x6803000E, "Hyperlink"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the ATL host window of the platform's atl.dll

using AtlAxWinInitFn = BOOL WINAPI();
using AtlAxCreateControlFn = HRESULT WINAPI(LPCOLESTR, HWND, IStream*, IUnknown**);
using AtlAxGetControlFn = HRESULT WINAPI(HWND, IUnknown**);

// ATL's AtlAxWin window creates the control by ProgID through the registry, so the button is
// registered for the whole test before the host is made.
TEST(AtlHostTest, AtlHostWindowCreatesTheButtonByProgIdAndAClickRaisesClick) {
  OleApartment ole;
  Registered registered(L"VelmoButton.ocx");
  ASSERT_EQ(0u, registered.Code());
  HMODULE atl = LoadLibraryW(L"atl.dll");
  ASSERT_TRUE(atl);
  // Casting through void* converts the FARPROC to the exact function type without a
  // function-to-function pointer cast.
  auto* init = reinterpret_cast<AtlAxWinInitFn*>(reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxWinInit")));
  auto* create =
      reinterpret_cast<AtlAxCreateControlFn*>(reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxCreateControl")));
  auto* getControl =
      reinterpret_cast<AtlAxGetControlFn*>(reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxGetControl")));
  ASSERT_TRUE(init && create && getControl);
  // Registers the AtlAxWin window class, which the CreateWindowExW call below names, so it must
  // come first.
  ASSERT_TRUE(init());

  // A plain top-level window serves as the form. WS_CLIPCHILDREN keeps its painting out of the
  // child host window's area.
  HWND form = CreateWindowExW(0, L"STATIC", L"atl host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 300, 120,
                              nullptr, nullptr, nullptr, nullptr);
  HWND host = CreateWindowExW(0, L"AtlAxWin", nullptr, WS_CHILD | WS_VISIBLE, 10, 10, 120, 30, form, nullptr,
                              nullptr, nullptr);
  ASSERT_TRUE(host);
  ShowWindow(form, SW_SHOWNOACTIVATE);
  ComRef<IUnknown> hostObject;
  // Creates the control inside the host window by ProgID, with no stream of saved properties.
  ASSERT_EQ(S_OK, create(L"VelmoCommandButton.vmButton", host, nullptr, hostObject.put()));
  ComRef<IUnknown> control;
  // The control itself, which differs from the host object returned by the call above.
  ASSERT_EQ(S_OK, getControl(host, control.put()));

  auto events = ComRef<EventRecorder>::Adopt(EventRecorder::Create());
  ComRef<IConnectionPointContainer> points = control.As<IConnectionPointContainer>(IID_IConnectionPointContainer);
  ASSERT_TRUE(points);
  ComRef<IConnectionPoint> point;
  ASSERT_EQ(S_OK, points->FindConnectionPoint(DIID___vmButton, point.put()));
  DWORD cookie = 0;
  // Connects the recorder to the button's event interface, so each event the button raises is
  // counted.
  ASSERT_EQ(S_OK, point->Advise(static_cast<IDispatch*>(events.get()), &cookie));

  HWND button = nullptr;
  ComRef<IOleInPlaceObject> inPlace = control.As<IOleInPlaceObject>(IID_IOleInPlaceObject);
  ASSERT_TRUE(inPlace);
  ASSERT_EQ(S_OK, inPlace->GetWindow(&button));
  EXPECT_TRUE(IsWindowVisible(button));
  EXPECT_TRUE(IsChild(host, button));
  RECT r{};
  GetClientRect(button, &r);
  // The control's window fills the 120 x 30 host client area.
  EXPECT_EQ(120, r.right);
  EXPECT_EQ(30, r.bottom);
  {
    ControlPicture picture(control.get(), 120, 30);
    EXPECT_EQ(S_OK, picture.Drawn());
    // More than five pixels of the system button text colour show that text was drawn.
    EXPECT_GT(picture.CountOf(GetSysColor(COLOR_BTNTEXT), RECT{0, 0, 120, 30}), 5);  // the caption
  }

  // One press and release inside the window, after which exactly one event with identifier 4 is
  // expected.
  SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 10));
  SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(20, 10));
  EXPECT_EQ(1u, events->Count(4));

  // Teardown runs in reverse order of setup: the sink is disconnected and references dropped, then
  // the form is destroyed along with its host window. Only then is atl.dll freed, since the host
  // window runs its code.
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

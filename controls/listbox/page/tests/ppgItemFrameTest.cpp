// The item-list page in the platform's property frame, end to end: a hosted list box names
// its pages, the host passes the frame those it can create, and a timer drives the frame
// while it is modal: the page shows the control's items, Enter in a box breaks the line
// without closing the frame, and OK closes it. The page as the frame shows it is saved as a
// picture. (Wine's frame never asks its pages to apply, so applying is tested on the page
// itself.)
#include <windows.h>
#include <commctrl.h>
#include <olectl.h>
#include <prsht.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ComRef.h"
#include "ControlLibraryFile.h"
#include "OleApartment.h"
#include "PageTesting.h"
#include "TestContainer.h"
#include "VelmoListBox.h"
#include "support/BitmapFile.h"

namespace albrix {
namespace {

// What the timer saw while the frame was up.
struct FrameRun {
  int ticks = 0;
  HWND box = nullptr;
  std::wstring texts, values;  // as the page filled them
  std::wstring afterEnter;
  bool openAfterEnter = false;
  bool closed = false;
};
thread_local FrameRun run;

BOOL CALLBACK FindSheet(HWND window, LPARAM found) {
  wchar_t cls[32] = {};
  GetClassNameW(window, cls, 32);
  if (std::wstring(cls) == L"#32770" && IsWindowVisible(window)) *reinterpret_cast<HWND*>(found) = window;
  return TRUE;
}

BOOL CALLBACK FindPage(HWND window, LPARAM found) {
  wchar_t cls[32] = {};
  GetClassNameW(window, cls, 32);
  if (std::wstring(cls) != L"Velmo.PropertyPage") return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

std::wstring Text(HWND window) {
  wchar_t text[256] = {};
  GetWindowTextW(window, text, 256);
  return text;
}

// The window's picture as it shows, frame included, saved as a 32-bit bitmap file.
bool SaveWindowPicture(HWND window, const std::string& file) {
  RECT r{};
  GetWindowRect(window, &r);
  const int width = r.right - r.left, height = r.bottom - r.top;
  BITMAPINFOHEADER info{sizeof info, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  HDC screen = GetWindowDC(window);
  HDC dc = CreateCompatibleDC(screen);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  BitBlt(dc, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  GdiFlush();
  std::vector<std::uint32_t> pixels(static_cast<const std::uint32_t*>(bits),
                                    static_cast<const std::uint32_t*>(bits) + width * height);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(window, screen);
  CreateDirectoryA(file.substr(0, file.find_last_of("\\/")).c_str(), nullptr);
  return test::SaveBitmap(file, width, height, std::move(pixels));
}

void CALLBACK DriveFrame(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND sheet = nullptr, page = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindSheet, reinterpret_cast<LPARAM>(&sheet));
  if (sheet) EnumChildWindows(sheet, FindPage, reinterpret_cast<LPARAM>(&page));
  if (++run.ticks > 200 || (sheet && !page)) {  // no page after 10 s, or a frame without it
    KillTimer(nullptr, timer);
    if (sheet) PostMessageW(sheet, WM_COMMAND, IDCANCEL, 0);
    return;
  }
  if (!page || !IsWindowVisible(page)) return;
  if (!run.box) {
    // The page shows the control's items; Enter goes through the frame's own message loop.
    run.box = GetDlgItem(page, 100);
    run.texts = Text(run.box);
    run.values = Text(GetDlgItem(page, 101));
    SetFocus(run.box);
    SendMessageW(run.box, EM_SETSEL, 1, 1);
    PostMessageW(run.box, WM_KEYDOWN, VK_RETURN, 0x001C0001);
    PostMessageW(run.box, WM_KEYUP, VK_RETURN, 0xC01C0001);
    return;
  }
  KillTimer(nullptr, timer);
  run.afterEnter = Text(run.box);
  run.openAfterEnter = IsWindowVisible(sheet) != FALSE;
  RedrawWindow(sheet, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  SaveWindowPicture(sheet, SCREENSHOT_FILE);
  SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
  run.closed = true;
}

TEST(ItemPageFrameTest, ThePlatformsPropertyFrameShowsTheControlsItemsAndLeavesEnterToTheBox) {
  test::OleApartment apartment;
  test::ControlLibraryFile library(L"VelmoListBox.ocx");
  // The page's class object for this process only: no registry.
  ComRef<IClassFactory> factory = library.ClassObject(CLSID_ppgItem);
  ASSERT_TRUE(factory);
  DWORD cookie = 0;
  ASSERT_EQ(S_OK, CoRegisterClassObject(CLSID_ppgItem, factory.get(), CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                        &cookie));
  {
    test::TestContainer container;
    ComRef<IUnknown> control = library.Create(CLSID_vmListBox);
    test::TestContainer::Options options;
    options.show = true;
    options.position = RECT{10, 10, 160, 110};
    ASSERT_EQ(S_OK, container.Site(control.get(), options));
    test::WriteItems(container.Control(), {{L"ab", 1}, {L"中", -2}});

    // The pages the control names that this host can create (the platform may lack its
    // standard colour and picture pages).
    ComRef<ISpecifyPropertyPages> named = control.As<ISpecifyPropertyPages>(IID_ISpecifyPropertyPages);
    ASSERT_TRUE(named);
    CAUUID pages{};
    ASSERT_EQ(S_OK, named->GetPages(&pages));
    std::vector<CLSID> creatable;
    for (ULONG i = 0; i < pages.cElems; ++i) {
      ComRef<IClassFactory> object;
      if (SUCCEEDED(CoGetClassObject(pages.pElems[i], CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                                     object.put_void())))
        creatable.push_back(pages.pElems[i]);
    }
    CoTaskMemFree(pages.pElems);
    ASSERT_FALSE(creatable.empty());
    EXPECT_TRUE(IsEqualCLSID(creatable.front(), CLSID_ppgItem));

    run = FrameRun{};
    SetTimer(nullptr, 0, 50, DriveFrame);
    IUnknown* objects[] = {control.get()};
    EXPECT_EQ(S_OK, OleCreatePropertyFrame(container.Window(), 0, 0, L"lstFiles", 1, objects,
                                           static_cast<ULONG>(creatable.size()), creatable.data(),
                                           LOCALE_USER_DEFAULT, 0, nullptr));
    EXPECT_EQ(run.texts, L"ab\r\n中");
    EXPECT_EQ(run.values, L"1\r\n-2");
    EXPECT_EQ(run.afterEnter, L"a\r\nb\r\n中");
    EXPECT_TRUE(run.openAfterEnter);
    EXPECT_TRUE(run.closed);
    container.Unsite();
  }
  CoRevokeClassObject(cookie);
}

}  // namespace
}  // namespace albrix

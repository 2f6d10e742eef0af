// Each list library's registration writes its page's class key (a server, no control) and
// its removal takes it away again.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "ControlLibraryFile.h"

namespace albrix {
namespace {

// Each library file paired with the HKEY_CLASSES_ROOT path of its own page's class key.
struct Library {
  const wchar_t* file;
  const wchar_t* pageKey;
} const kLibraries[] = {{L"VelmoListBox.ocx", L"CLSID\\{D9F7774D-04C0-470B-BA89-8538942B3D28}"},
                        {L"VelmoComboBox.ocx", L"CLSID\\{91ECBA27-134D-4DAF-902C-9CAAD0749CF3}"}};

std::wstring Value(const std::wstring& key, const wchar_t* name) {
  wchar_t data[MAX_PATH] = {};
  DWORD size = sizeof data;
  if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), name, RRF_RT_REG_SZ, nullptr, data, &size) != ERROR_SUCCESS)
    return L"<none>";
  return data;
}

bool Exists(const std::wstring& key) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
  RegCloseKey(opened);
  return true;
}

// Per library: register, check that the server path equals the loaded module's file, the threading
// model is Apartment and no Control subkey exists, then unregister and check the whole key is
// gone.
TEST(ItemPageRegistryTest, RegisteringTheLibraryWritesThePagesServerAndRemovingItTakesItAway) {
  for (const Library& l : kLibraries) {
    SCOPED_TRACE(testing::Message() << l.file);
    test::ControlLibraryFile library(l.file);
    auto* enroll = library.Export<HRESULT STDAPICALLTYPE()>("DllRegisterServer");
    auto* remove = library.Export<HRESULT STDAPICALLTYPE()>("DllUnregisterServer");
    ASSERT_TRUE(enroll && remove);
    ASSERT_EQ(S_OK, enroll());
    const std::wstring key = l.pageKey;
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(library.Module(), path, MAX_PATH);
    EXPECT_EQ(Value(key + L"\\InprocServer32", nullptr), path);
    EXPECT_EQ(Value(key + L"\\InprocServer32", L"ThreadingModel"), L"Apartment");
    EXPECT_FALSE(Exists(key + L"\\Control"));
    EXPECT_EQ(S_OK, remove());
    EXPECT_FALSE(Exists(key));
  }
}

}  // namespace
}  // namespace albrix

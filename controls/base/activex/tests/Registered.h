#pragma once
// A control library registered with regsvr32 for one scope, as an installer registers it,
// and the registry values its registration writes.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "ComRef.h"
#include "Handle.h"

namespace albrix::test {

inline std::wstring FullPath(const wchar_t* file) {
  wchar_t path[MAX_PATH];
  DWORD n = GetFullPathNameW(file, MAX_PATH, path, nullptr);
  return std::wstring(path, n);
}

inline DWORD Regsvr32(const std::wstring& arguments) {
  std::wstring command = L"regsvr32.exe /s " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return DWORD(-1);
  Handle thread(process.hThread), child(process.hProcess);
  WaitForSingleObject(child.get(), INFINITE);
  DWORD code = DWORD(-1);
  GetExitCodeProcess(child.get(), &code);
  return code;
}

// Registers a library for one scope.
class Registered {
 public:
  explicit Registered(const wchar_t* file) : path_(FullPath(file)), code_(Regsvr32(L"\"" + path_ + L"\"")) {}
  Registered(const Registered&) = delete;
  Registered& operator=(const Registered&) = delete;
  ~Registered() { Unregister(); }
  DWORD Code() const { return code_; }
  const std::wstring& Path() const { return path_; }
  DWORD Unregister() {
    if (done_) return 0;
    done_ = true;
    return Regsvr32(L"/u \"" + path_ + L"\"");
  }

 private:
  std::wstring path_;
  DWORD code_;
  bool done_ = false;
};

inline std::wstring ClassKeyValue(const CLSID& clsid, const std::wstring& subkey) {
  wchar_t guid[40];
  StringFromGUID2(clsid, guid, 40);
  std::wstring key = std::wstring(L"CLSID\\") + guid + (subkey.empty() ? L"" : L"\\" + subkey);
  wchar_t value[MAX_PATH] = L"";
  LONG size = sizeof value;
  if (RegQueryValueW(HKEY_CLASSES_ROOT, key.c_str(), value, &size) != ERROR_SUCCESS) return L"<missing>";
  return value;
}

// One control class of a library as registration makes it known.
struct RegisteredClass {
  const wchar_t* file;
  const wchar_t* progId;
  const CLSID* clsid;
  const GUID* libid;
  WORD major, minor;  // the library's version
  LCID locale;  // the type library's
};

// What registering a library leaves in the registry for one of its control classes.
inline void ExpectClassRegistered(const Registered& registered, const RegisteredClass& c) {
  CLSID found{};
  ASSERT_EQ(S_OK, CLSIDFromProgID(c.progId, &found));
  EXPECT_TRUE(IsEqualCLSID(*c.clsid, found));
  EXPECT_EQ(0, _wcsicmp(registered.Path().c_str(), ClassKeyValue(found, L"InprocServer32").c_str()));
  EXPECT_EQ(c.progId, ClassKeyValue(found, L"ProgID"));
  EXPECT_EQ(L"", ClassKeyValue(found, L"Control"));
  EXPECT_EQ(std::to_wstring(c.major) + L"." + std::to_wstring(c.minor), ClassKeyValue(found, L"Version"));
  EXPECT_EQ(registered.Path() + L", 30000", ClassKeyValue(found, L"ToolboxBitmap32"));
  EXPECT_NE(L"<missing>", ClassKeyValue(found, L"MiscStatus\\1"));
  wchar_t library[40];
  StringFromGUID2(*c.libid, library, 40);
  EXPECT_EQ(library, ClassKeyValue(found, L"TypeLib"));
}

// The round an installer and a host make: the library registered with regsvr32, its type
// library found in the registry, the class created by its registered identity and handed to
// `use`; then the library unregistered and every trace of the class and library gone.
template <class Use>
void ExpectRegistrationRoundTrip(const RegisteredClass& c, Use&& use) {
  Registered registered(c.file);
  ASSERT_EQ(0u, registered.Code());
  ExpectClassRegistered(registered, c);
  {
    ComRef<ITypeLib> typeLib;
    EXPECT_EQ(S_OK, LoadRegTypeLib(*c.libid, c.major, c.minor, c.locale, typeLib.put()));
    ComRef<IDispatch> control;
    ASSERT_EQ(S_OK, CoCreateInstance(*c.clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, control.put_void()));
    use(control.get());
  }
  CoFreeUnusedLibraries();
  ASSERT_EQ(0u, registered.Unregister());
  CLSID clsid{};
  EXPECT_NE(S_OK, CLSIDFromProgID(c.progId, &clsid));
  EXPECT_EQ(L"<missing>", ClassKeyValue(*c.clsid, L""));
  ComRef<ITypeLib> gone;
  EXPECT_NE(S_OK, LoadRegTypeLib(*c.libid, c.major, c.minor, c.locale, gone.put()));
}

// The size of a bitmap resource of a library file; 0 x 0 when it has none.
inline SIZE BitmapResourceSize(const wchar_t* file, int id) {
  SIZE size{0, 0};
  HMODULE module = LoadLibraryExW(FullPath(file).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return size;
  if (HBITMAP bitmap = static_cast<HBITMAP>(LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, 0))) {
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    size = SIZE{info.bmWidth, info.bmHeight};
    DeleteObject(bitmap);
  }
  FreeLibrary(module);
  return size;
}

}  // namespace albrix::test

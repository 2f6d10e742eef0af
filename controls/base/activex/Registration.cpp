/*
 * Registers and unregisters a control library under HKEY_CLASSES_ROOT. RegisterLibrary first
 * registers the type library embedded in the module file, then writes each control class's keys
 * and each page's keys. If any write fails, UnregisterLibrary removes everything and
 * SELFREG_E_CLASS is returned. Keys and values go through the ANSI registry functions after ToAnsi
 * converts them.
 */
#include "Registration.h"

#include <oleauto.h>
#include <olectl.h>
#include <shlwapi.h>

#include <string>

#include "AnsiText.h"
#include "Module.h"

namespace albrix {

namespace {

std::wstring GuidText(const GUID& guid) {
  // A braced GUID is 38 characters plus the terminator, which fits in 40.
  wchar_t text[40];
  StringFromGUID2(guid, text, 40);
  return text;
}

// Creates HKCR\path and sets its value `name` (the default value when empty) to `value`.
bool SetValue(const std::wstring& path, const wchar_t* name, const std::wstring& value) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CLASSES_ROOT, ToAnsi(path).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return false;
  std::string data = ToAnsi(value);
  // An empty name passes null, which sets the key's default value. The size counts the terminating
  // zero.
  LONG result = RegSetValueExA(key, *name ? ToAnsi(name).c_str() : nullptr, 0, REG_SZ,
                               reinterpret_cast<const BYTE*>(data.c_str()), DWORD(data.size() + 1));
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

// Removes the key with all its subkeys. A failure, such as a key that is not there, is ignored.
void DeleteTree(const std::wstring& path) { SHDeleteKeyA(HKEY_CLASSES_ROOT, ToAnsi(path).c_str()); }

bool RegisterClass(const ControlClass& cls, const ControlLibrary& library, const std::wstring& path) {
  const std::wstring key = L"CLSID\\" + GuidText(*cls.clsid);
  const std::wstring version = std::to_wstring(library.major) + L"." + std::to_wstring(library.minor);
  // The chain stops at the first write that fails. MiscStatus holds 0 by default and the class's
  // flags under subkey 1. The toolbox entry is the module path, a comma, then the bitmap's
  // resource number, and Version reads major.minor, for example 1.0.
  return SetValue(key, L"", cls.description) && SetValue(key + L"\\InprocServer32", L"", path) &&
         SetValue(key + L"\\InprocServer32", L"ThreadingModel", L"Apartment") &&
         SetValue(key + L"\\ProgID", L"", cls.progId) && SetValue(key + L"\\Control", L"", L"") &&
         SetValue(key + L"\\TypeLib", L"", GuidText(*library.libid)) &&
         SetValue(key + L"\\Version", L"", version) &&
         SetValue(key + L"\\ToolboxBitmap32", L"", path + L", " + std::to_wstring(cls.toolboxBitmap)) &&
         SetValue(key + L"\\MiscStatus", L"", L"0") &&
         SetValue(key + L"\\MiscStatus\\1", L"", std::to_wstring(cls.miscStatus)) &&
         SetValue(cls.progId, L"", cls.description) &&
         SetValue(std::wstring(cls.progId) + L"\\CLSID", L"", GuidText(*cls.clsid));
}

// A page is created in the process of its host like a control, but is no control.
bool RegisterPage(const PageClass& page, const std::wstring& path) {
  const std::wstring key = L"CLSID\\" + GuidText(*page.clsid);
  return SetValue(key, L"", page.description) && SetValue(key + L"\\InprocServer32", L"", path) &&
         SetValue(key + L"\\InprocServer32", L"ThreadingModel", L"Apartment");
}

// The locale the library's type library is registered under: its own (neutral when unset).
LCID TypeLibraryLocale(const std::wstring& path) {
  LCID locale = LOCALE_NEUTRAL;
  ITypeLib* typeLib = nullptr;
  // REGKIND_NONE reads the attributes without registering again. A file that cannot be loaded as a
  // type library leaves the neutral locale.
  if (FAILED(LoadTypeLibEx(path.c_str(), REGKIND_NONE, &typeLib))) return locale;
  TLIBATTR* attributes = nullptr;
  if (SUCCEEDED(typeLib->GetLibAttr(&attributes))) {
    locale = attributes->lcid;
    typeLib->ReleaseTLibAttr(attributes);
  }
  typeLib->Release();
  return locale;
}

}  // namespace

HRESULT RegisterLibrary(const ControlLibrary& library) {
  const std::wstring path = Module::Path();
  ITypeLib* typeLib = nullptr;
  // REGKIND_REGISTER registers the type library as it loads. Only that registration is needed, so
  // the reference is released at once.
  HRESULT hr = LoadTypeLibEx(path.c_str(), REGKIND_REGISTER, &typeLib);
  if (FAILED(hr)) return hr;
  typeLib->Release();
  for (std::size_t i = 0; i < library.count; ++i) {
    if (!RegisterClass(library.classes[i], library, path)) {
      // Removes the classes, pages and type library written so far before failing.
      UnregisterLibrary(library);
      return SELFREG_E_CLASS;
    }
  }
  for (std::size_t i = 0; i < library.pageCount; ++i) {
    if (!RegisterPage(library.pages[i], path)) {
      UnregisterLibrary(library);
      return SELFREG_E_CLASS;
    }
  }
  return S_OK;
}

// Always returns S_OK: keys that are absent or cannot be deleted are skipped.
HRESULT UnregisterLibrary(const ControlLibrary& library) {
  for (std::size_t i = 0; i < library.count; ++i) {
    const ControlClass& cls = library.classes[i];
    DeleteTree(L"CLSID\\" + GuidText(*cls.clsid));
    DeleteTree(cls.progId);
  }
  for (std::size_t i = 0; i < library.pageCount; ++i) DeleteTree(L"CLSID\\" + GuidText(*library.pages[i].clsid));
  // The version and locale must match those used at registration for the type library entry to be
  // removed.
  UnRegisterTypeLib(*library.libid, library.major, library.minor, TypeLibraryLocale(Module::Path()), SYS_WIN32);
  return S_OK;
}

}  // namespace albrix

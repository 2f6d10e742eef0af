#pragma once
// The table each control library fills in once: its type library, its control classes and
// its property pages. Everything else (class objects, registration, exports) is shared.
#include <windows.h>
#include <unknwn.h>

#include <cstddef>
#include <new>

namespace albrix {

struct ControlClass {
  const CLSID* clsid;
  const IID* dispatch;  // the dual interface of the class
  const IID* events;    // the source dispinterface
  const wchar_t* name;  // class name in the type library, also the window class suffix
  const wchar_t* progId;
  const wchar_t* description;
  DWORD miscStatus;       // OLEMISC_* flags
  int toolboxBitmap;      // resource id of the toolbox picture
  HRESULT (*create)(REFIID iid, void** object);
  // The property pages the class names for the host's property dialog, in order.
  const CLSID* const* pages = nullptr;
  std::size_t pageCount = 0;
};

// A property page of the library: a class object and a CLSID key of its own, no control.
struct PageClass {
  const CLSID* clsid;
  const wchar_t* description;
  HRESULT (*create)(REFIID iid, void** object);
};

struct ControlLibrary {
  const GUID* libid;
  WORD major;
  WORD minor;
  const ControlClass* classes;
  std::size_t count;
  const PageClass* pages = nullptr;
  std::size_t pageCount = 0;

  const ControlClass* Find(REFCLSID clsid) const {
    for (std::size_t i = 0; i < count; ++i)
      if (IsEqualCLSID(*classes[i].clsid, clsid)) return &classes[i];
    return nullptr;
  }
  const PageClass* FindPage(REFCLSID clsid) const {
    for (std::size_t i = 0; i < pageCount; ++i)
      if (IsEqualCLSID(*pages[i].clsid, clsid)) return &pages[i];
    return nullptr;
  }
};

// Defined once in every library (its registration table file).
const ControlLibrary& ThisLibrary();

// Creates a new object of a control (or page) class and hands out the interface asked for.
template <class Control>
HRESULT CreateControl(REFIID iid, void** object) {
  *object = nullptr;
  auto* control = new (std::nothrow) Control();
  if (!control) return E_OUTOFMEMORY;
  control->AddRef();
  HRESULT hr = control->QueryInterface(iid, object);
  control->Release();
  return hr;
}

}  // namespace albrix

#pragma once
// The table each control library fills in once: its type library and its control classes.
// Everything else (class objects, registration, exports) is shared.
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
};

struct ControlLibrary {
  const GUID* libid;
  WORD major;
  WORD minor;
  const ControlClass* classes;
  std::size_t count;

  const ControlClass* Find(REFCLSID clsid) const {
    for (std::size_t i = 0; i < count; ++i)
      if (IsEqualCLSID(*classes[i].clsid, clsid)) return &classes[i];
    return nullptr;
  }
};

// Defined once in every library (its registration table file).
const ControlLibrary& ThisLibrary();

// Creates a new object of a control class and hands out the interface asked for.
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

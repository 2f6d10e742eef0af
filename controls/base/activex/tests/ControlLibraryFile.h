#pragma once
// A control library loaded from its file, its objects created through its class objects
// without registration, as the programs do. Objects must be gone before it unloads.
#include <windows.h>
#include <unknwn.h>

#include <string>

#include "ComRef.h"

namespace albrix::test {

class ControlLibraryFile {
 public:
  explicit ControlLibraryFile(const wchar_t* file) : module_(LoadLibraryW(file)) {}
  ControlLibraryFile(const ControlLibraryFile&) = delete;
  ControlLibraryFile& operator=(const ControlLibraryFile&) = delete;
  ~ControlLibraryFile() {
    if (module_) FreeLibrary(module_);
  }

  HMODULE Module() const { return module_; }

  template <class F>
  F* Export(const char* name) const {
    return reinterpret_cast<F*>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
  }

  ComRef<IClassFactory> ClassObject(REFCLSID clsid) const {
    ComRef<IClassFactory> factory;
    auto* get = Export<HRESULT STDAPICALLTYPE(REFCLSID, REFIID, void**)>("DllGetClassObject");
    if (get) get(clsid, IID_IClassFactory, factory.put_void());
    return factory;
  }

  ComRef<IUnknown> Create(REFCLSID clsid) const {
    ComRef<IUnknown> object;
    if (auto factory = ClassObject(clsid)) factory->CreateInstance(nullptr, IID_IUnknown, object.put_void());
    return object;
  }

 private:
  HMODULE module_;
};

}  // namespace albrix::test

#include "ClassFactory.h"

#include <new>

#include "ComGuard.h"
#include "Module.h"

namespace albrix {

ClassFactory::ClassFactory(const ControlClass& cls) : ComObject(IID_IClassFactory), class_(cls) { Module::Lock(); }
ClassFactory::~ClassFactory() { Module::Unlock(); }

STDMETHODIMP ClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object) {
  return Guarded([&]() -> HRESULT {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    return class_.create(iid, object);
  });
}

STDMETHODIMP ClassFactory::LockServer(BOOL lock) {
  return Guarded([&]() -> HRESULT {
    if (lock)
      Module::Lock();
    else
      Module::Unlock();
    return S_OK;
  });
}

HRESULT GetClassObject(const ControlLibrary& library, REFCLSID clsid, REFIID iid, void** object) {
  return Guarded([&]() -> HRESULT {
    if (!object) return E_POINTER;
    *object = nullptr;
    const ControlClass* cls = library.Find(clsid);
    if (!cls) return CLASS_E_CLASSNOTAVAILABLE;
    auto* factory = new (std::nothrow) ClassFactory(*cls);
    if (!factory) return E_OUTOFMEMORY;
    HRESULT hr = factory->QueryInterface(iid, object);
    factory->Release();
    return hr;
  });
}

}  // namespace albrix

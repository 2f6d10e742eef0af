/*
 * Serves the class objects of a library's control and page classes. GetClassObject looks the CLSID
 * up among the controls first and then among the pages. It wraps the found create function in a
 * ClassFactory, whose CreateInstance calls that function. Each factory holds a module lock while
 * it lives, and so does each LockServer(TRUE) until a matching LockServer(FALSE).
 */
#include "ClassFactory.h"

#include <new>

#include "ComGuard.h"
#include "Module.h"

namespace albrix {

ClassFactory::ClassFactory(Create create) : ComObject(IID_IClassFactory), create_(create) { Module::Lock(); }
ClassFactory::~ClassFactory() { Module::Unlock(); }

STDMETHODIMP ClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object) {
  return Guarded([&]() -> HRESULT {
    if (!object) return E_POINTER;
    *object = nullptr;
    // Aggregation is refused before create_ runs, so *object stays null and no object is made.
    if (outer) return CLASS_E_NOAGGREGATION;
    return create_(iid, object);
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
    ClassFactory::Create create = nullptr;
    if (const ControlClass* cls = library.Find(clsid))
      create = cls->create;
    else if (const PageClass* page = library.FindPage(clsid))
      create = page->create;
    else
      return CLASS_E_CLASSNOTAVAILABLE;
    // The factory starts with one reference of its own. QueryInterface adds the caller's
    // reference, and Release then drops the first one. If the query fails, that Release frees the
    // factory and *object stays null.
    auto* factory = new (std::nothrow) ClassFactory(create);
    if (!factory) return E_OUTOFMEMORY;
    HRESULT hr = factory->QueryInterface(iid, object);
    factory->Release();
    return hr;
  });
}

}  // namespace albrix

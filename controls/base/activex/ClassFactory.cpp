#include "ClassFactory.h"

#include "Module.h"

namespace albrix {

ClassFactory::ClassFactory(const ControlClass& cls) : ComObject(IID_IClassFactory), class_(cls) { Module::Lock(); }
ClassFactory::~ClassFactory() { Module::Unlock(); }

STDMETHODIMP ClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  return class_.create(iid, object);
}

STDMETHODIMP ClassFactory::LockServer(BOOL lock) {
  if (lock)
    Module::Lock();
  else
    Module::Unlock();
  return S_OK;
}

}  // namespace albrix

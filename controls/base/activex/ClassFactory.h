#pragma once
// The class object of one control or page class of this library.
#include <unknwn.h>

#include "ComObject.h"
#include "ControlLibrary.h"

namespace albrix {

class ClassFactory final : public ComObject<IClassFactory> {
 public:
  using Create = HRESULT (*)(REFIID iid, void** object);
  explicit ClassFactory(Create create);

  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
  STDMETHODIMP LockServer(BOOL lock) override;

 private:
  ~ClassFactory() override;
  Create create_;
};

// The class object of a class of `library` (DllGetClassObject, or a program's own controls).
HRESULT GetClassObject(const ControlLibrary& library, REFCLSID clsid, REFIID iid, void** object);

}  // namespace albrix

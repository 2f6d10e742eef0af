#pragma once
// The class object of one control class of this library.
#include <unknwn.h>

#include "ComObject.h"
#include "ControlLibrary.h"

namespace albrix {

class ClassFactory final : public ComObject<IClassFactory> {
 public:
  explicit ClassFactory(const ControlClass& cls);

  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
  STDMETHODIMP LockServer(BOOL lock) override;

 private:
  ~ClassFactory() override;
  const ControlClass& class_;
};

}  // namespace albrix

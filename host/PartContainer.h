#pragma once
// The container a hosted control reaches through its site (IOleClientSite::GetContainer):
// the controls of the form as they are when it is asked for (OLECONTF_EMBEDDINGS), and its
// own parts that have a window (OLECONTF_OTHERS, see PartObject). A control that holds other
// controls finds them here (their windows are children of its own).
#include <oleidl.h>

#include <atomic>
#include <vector>

#include "ComRef.h"

namespace albrix {

class Form;

class PartContainer final : public IOleContainer {
 public:
  explicit PartContainer(const Form& form);  // one reference for the caller
  PartContainer(const PartContainer&) = delete;
  PartContainer& operator=(const PartContainer&) = delete;

  STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP ParseDisplayName(IBindCtx*, LPOLESTR, ULONG*, IMoniker** moniker) override;
  STDMETHODIMP EnumObjects(DWORD flags, IEnumUnknown** objects) override;
  STDMETHODIMP LockContainer(BOOL) override { return S_OK; }

 private:
  ~PartContainer() = default;
  std::vector<ComRef<IUnknown>> controls_;
  std::vector<ComRef<IUnknown>> others_;
  std::atomic<ULONG> refs_{1};
};

}  // namespace albrix

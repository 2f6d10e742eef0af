// The property pages a control class names for the host's property dialog.
#include <objbase.h>

#include "ComGuard.h"
#include "UserControl.h"

namespace albrix {

STDMETHODIMP UserControl::GetPages(CAUUID* pages) {
  return Guarded([&]() -> HRESULT {
    if (!pages) return E_POINTER;
    pages->cElems = 0;
    pages->pElems = static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID) * class_.pageCount));
    if (!pages->pElems) return E_OUTOFMEMORY;
    for (std::size_t i = 0; i < class_.pageCount; ++i) pages->pElems[i] = *class_.pages[i];
    pages->cElems = static_cast<ULONG>(class_.pageCount);
    return S_OK;
  });
}

}  // namespace albrix

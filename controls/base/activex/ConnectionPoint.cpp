/*
 * Implements one outgoing interface of a control. Advise asks the sink for that interface or for
 * IDispatch and stores the answer under a new cookie. Unadvise drops a sink by its cookie, and
 * EnumConnections hands out a snapshot of the list. AddRef and Release go to the owning container,
 * so the point lives exactly as long as its control.
 */
#include "ConnectionPoint.h"

#include <olectl.h>

#include "ComGuard.h"
#include "Enumerator.h"

namespace albrix {

STDMETHODIMP ConnectionPoint::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IConnectionPoint)) {
    *object = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP ConnectionPoint::GetConnectionInterface(IID* iid) {
  return Guarded([&]() -> HRESULT {
    if (!iid) return E_POINTER;
    *iid = iid_;
    return S_OK;
  });
}

STDMETHODIMP ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
  return Guarded([&]() -> HRESULT {
    if (!container) return E_POINTER;
    *container = owner_;
    owner_->AddRef();
    return S_OK;
  });
}

STDMETHODIMP ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
  return Guarded([&]() -> HRESULT {
    if (!sink || !cookie) return E_POINTER;
    *cookie = 0;
    // Event sinks of a dispinterface often answer only IDispatch.
    ComRef<IUnknown> target;
    // The IDispatch query runs only when the first query fails. put_void empties target before
    // each query, so a sink that answers neither is never stored.
    if (FAILED(sink->QueryInterface(iid_, target.put_void())) &&
        FAILED(sink->QueryInterface(IID_IDispatch, target.put_void())))
      return CONNECT_E_CANNOTCONNECT;
    *cookie = nextCookie_++;
    sinks_.emplace_back(*cookie, std::move(target));
    return S_OK;
  });
}

STDMETHODIMP ConnectionPoint::Unadvise(DWORD cookie) {
  return Guarded([&]() -> HRESULT {
    for (auto it = sinks_.begin(); it != sinks_.end(); ++it) {
      if (it->first == cookie) {
        ComRef<IUnknown> leaving = std::move(it->second);  // released after the list is consistent
        sinks_.erase(it);
        return S_OK;
      }
    }
    return CONNECT_E_NOCONNECTION;
  });
}

STDMETHODIMP ConnectionPoint::EnumConnections(IEnumConnections** connections) {
  return Guarded([&]() -> HRESULT {
    if (!connections) return E_POINTER;
    struct Copy {
      // Copy adds a reference to each pUnk it copies and Clear releases one, so each copy the
      // enumerator keeps holds its sink on its own.
      void operator()(CONNECTDATA& out, const CONNECTDATA& in) const { (out = in).pUnk->AddRef(); }
    };
    struct Clear {
      void operator()(CONNECTDATA& data) const { data.pUnk->Release(); }
    };
    // The snapshot borrows sinks_'s pointers without references; sinks_ keeps them alive while the
    // enumerator is built from it.
    std::vector<CONNECTDATA> snapshot;
    for (auto& [cookie, sink] : sinks_) snapshot.push_back(CONNECTDATA{sink.get(), cookie});
    *connections =
        new (std::nothrow) Enumerator<IEnumConnections, CONNECTDATA, Copy, Clear>(IID_IEnumConnections, snapshot);
    return *connections ? S_OK : E_OUTOFMEMORY;
  });
}

}  // namespace albrix

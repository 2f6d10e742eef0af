#pragma once
// One outgoing interface of a control: the sinks connected to it by cookie. Lives inside
// its control and shares the control's reference count.
#include <ocidl.h>

#include <utility>
#include <vector>

#include "ComRef.h"
#include "Enumerator.h"

namespace albrix {

class ConnectionPoint final : public IConnectionPoint {
 public:
  ConnectionPoint(IConnectionPointContainer* owner, const IID& iid) : owner_(owner), iid_(iid) {}
  ConnectionPoint(const ConnectionPoint&) = delete;
  ConnectionPoint& operator=(const ConnectionPoint&) = delete;

  STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override { return owner_->AddRef(); }
  STDMETHODIMP_(ULONG) Release() override { return owner_->Release(); }
  STDMETHODIMP GetConnectionInterface(IID* iid) override;
  STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** container) override;
  STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override;
  STDMETHODIMP Unadvise(DWORD cookie) override;
  STDMETHODIMP EnumConnections(IEnumConnections** connections) override;

  const IID& Iid() const { return iid_; }
  // A copy: a sink may disconnect (or connect another) while it is being called.
  template <class Sink>
  std::vector<ComRef<Sink>> Sinks() const {
    std::vector<ComRef<Sink>> sinks;
    for (auto& connection : sinks_) sinks.push_back(ComRef<Sink>(static_cast<Sink*>(connection.second.get())));
    return sinks;
  }
  void Clear() { sinks_.clear(); }

 private:
  IConnectionPointContainer* owner_;
  IID iid_;
  std::vector<std::pair<DWORD, ComRef<IUnknown>>> sinks_;  // the sink's interface of iid_ (or IDispatch)
  DWORD nextCookie_ = 1;
};

// An enumerator over an object's connection points (each one kept while it is enumerated).
inline HRESULT EnumerateConnectionPoints(std::vector<IConnectionPoint*> points, IEnumConnectionPoints** out) {
  if (!out) return E_POINTER;
  struct Copy {
    void operator()(IConnectionPoint*& to, IConnectionPoint* from) const { (to = from)->AddRef(); }
  };
  struct Clear {
    void operator()(IConnectionPoint* point) const { point->Release(); }
  };
  using PointEnumerator = Enumerator<IEnumConnectionPoints, IConnectionPoint*, Copy, Clear>;
  *out = new (std::nothrow) PointEnumerator(IID_IEnumConnectionPoints, std::move(points));
  return *out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace albrix

/*
 * Gives a hosted control a view of the form's controls through IOleContainer. The constructor
 * collects the objects of the present control parts once. Each EnumObjects call then hands a new
 * ObjectEnumerator a copy of that list, or an empty list when the caller does not ask for
 * embeddings. The container and its enumerators count their own references and delete themselves
 * on the last Release.
 */
#include "PartContainer.h"

#include <algorithm>

#include "ComGuard.h"
#include "ControlPart.h"
#include "Form.h"

namespace albrix {

namespace {

// A forward-only cursor over its own copy of the object list; at_ is the index that Next hands out
// next.
class ObjectEnumerator final : public IEnumUnknown {
 public:
  ObjectEnumerator(std::vector<ComRef<IUnknown>> objects, size_t at) : objects_(std::move(objects)), at_(at) {}
  ObjectEnumerator(const ObjectEnumerator&) = delete;
  ObjectEnumerator& operator=(const ObjectEnumerator&) = delete;

  STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = iid == IID_IUnknown || iid == IID_IEnumUnknown ? this : nullptr;
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    ULONG n = --refs_;
    if (n == 0) delete this;
    return n;
  }
  // Per the IEnumUnknown contract, fetched may be null only when one item is asked for, and the
  // caller releases each pointer written. With three objects and at_ at 2, asking for 2 yields one
  // object and S_FALSE.
  STDMETHODIMP Next(ULONG count, IUnknown** out, ULONG* fetched) override {
    if (!out || (count > 1 && !fetched)) return E_POINTER;
    ULONG n = 0;
    for (; n < count && at_ < objects_.size(); ++n) out[n] = ComRef<IUnknown>(objects_[at_++]).detach();
    if (fetched) *fetched = n;
    return n == count ? S_OK : S_FALSE;
  }
  // The position stops at the end: with three objects and at_ at 1, Skip(5) leaves at_ at 3 and
  // returns S_FALSE.
  STDMETHODIMP Skip(ULONG count) override {
    at_ = std::min<size_t>(objects_.size(), at_ + count);
    return at_ < objects_.size() ? S_OK : S_FALSE;
  }
  STDMETHODIMP Reset() override {
    at_ = 0;
    return S_OK;
  }
  // The clone copies the list and the position, so after this it moves independently of this
  // enumerator.
  STDMETHODIMP Clone(IEnumUnknown** copy) override {
    if (!copy) return E_POINTER;
    return Guarded([&]() -> HRESULT {
      *copy = new ObjectEnumerator(objects_, at_);
      return S_OK;
    });
  }

 private:
  ~ObjectEnumerator() = default;
  std::vector<ComRef<IUnknown>> objects_;
  size_t at_;
  std::atomic<ULONG> refs_{1};
};

}  // namespace

// Only control parts that are present are listed, in the form's part order, as they are when the
// container is made.
PartContainer::PartContainer(const Form& form) {
  for (const auto& part : form.Parts())
    if (auto* control = dynamic_cast<ControlPart*>(part.get()); control && control->Present())
      controls_.emplace_back(control->Object());
}

STDMETHODIMP PartContainer::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = iid == IID_IUnknown || iid == IID_IParseDisplayName || iid == IID_IOleContainer ? this : nullptr;
  if (!*object) return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) PartContainer::Release() {
  ULONG n = --refs_;
  if (n == 0) delete this;
  return n;
}

STDMETHODIMP PartContainer::ParseDisplayName(IBindCtx*, LPOLESTR, ULONG*, IMoniker** moniker) {
  return Guarded([&]() -> HRESULT {
    // The out moniker is cleared before the refusal.
    if (moniker) *moniker = nullptr;
    return E_NOTIMPL;
  });
}

STDMETHODIMP PartContainer::EnumObjects(DWORD flags, IEnumUnknown** objects) {
  return Guarded([&]() -> HRESULT {
    if (!objects) return E_POINTER;
    *objects = new ObjectEnumerator(flags & OLECONTF_EMBEDDINGS ? controls_ : std::vector<ComRef<IUnknown>>{}, 0);
    return S_OK;
  });
}

}  // namespace albrix

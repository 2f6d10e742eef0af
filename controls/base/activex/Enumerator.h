/*
 * Implements a COM enumerator over a vector of items fixed when it is built. The constructor runs
 * Copy on every item in place, Next runs Copy from the kept item at the cursor into the caller's
 * slot, and the destructor runs Clear on every kept item, so the enumerator and each caller hold
 * their own copies. Skip and Reset move the cursor; Clone makes a new enumerator with its own
 * copied items and the same cursor.
 */
#pragma once
// A COM enumerator over a snapshot of items (IEnumConnectionPoints, IEnumConnections).
// Copy releases the items it hands out to its caller; Clear releases what it keeps.
#include <unknwn.h>

#include <algorithm>
#include <new>
#include <vector>

#include "ComGuard.h"
#include "ComObject.h"

namespace albrix {

template <class Enum, class Item, class Copy, class Clear>
class Enumerator final : public ComObject<Enum> {
 public:
  Enumerator(REFIID iid, std::vector<Item> items) : ComObject<Enum>(iid), iid_(iid), items_(std::move(items)) {
    for (auto& item : items_) Copy{}(item, item);
  }

  STDMETHODIMP Next(ULONG count, Item* out, ULONG* fetched) override {
    if (!out || (count > 1 && !fetched)) return E_POINTER;
    ULONG n = 0;
    for (; n < count && next_ < items_.size(); ++n, ++next_) Copy{}(out[n], items_[next_]);
    if (fetched) *fetched = n;
    // Fewer items left than asked for: with 3 items and the cursor at 1, Next(5) copies 2, sets
    // fetched to 2 and returns S_FALSE.
    return n == count ? S_OK : S_FALSE;
  }
  STDMETHODIMP Skip(ULONG count) override {
    next_ = std::min<std::size_t>(items_.size(), next_ + count);
    return next_ < items_.size() || count == 0 ? S_OK : S_FALSE;
  }
  STDMETHODIMP Reset() override {
    next_ = 0;
    return S_OK;
  }
  STDMETHODIMP Clone(Enum** out) override {
    if (!out) return E_POINTER;
    return Guarded([&]() -> HRESULT {
      auto* copy = new Enumerator(iid_, items_);
      copy->next_ = next_;
      *out = copy;
      return S_OK;
    });
  }

 private:
  ~Enumerator() override {
    for (auto& item : items_) Clear{}(item);
  }
  const IID& iid_;
  std::vector<Item> items_;
  std::size_t next_ = 0;
};

}  // namespace albrix

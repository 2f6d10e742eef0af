#pragma once
// IDispatch of a small late-bound object without type information: its members' names are
// looked up, case-insensitively, in a fixed table. The object answers Invoke itself.
#include <oaidl.h>

#include <cstddef>

namespace albrix {

struct NamedMember {
  const wchar_t* name;
  DISPID id;
};

class NamedDispatch : public IDispatch {
 public:
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
  // Only the member's own name is known: names of arguments come back unknown.
  STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;

 protected:
  template <std::size_t N>
  explicit NamedDispatch(const NamedMember (&members)[N]) : members_(members), memberCount_(N) {}
  ~NamedDispatch() = default;

 private:
  const NamedMember* members_;
  std::size_t memberCount_;
};

}  // namespace albrix

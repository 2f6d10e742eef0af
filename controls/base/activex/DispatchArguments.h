#pragma once
// What a late-bound call must be changed or refused before the type library's dispatcher
// sees it, where the platform's dispatcher mishandles it:
// - a malformed argument list;
// - a property get or put with more arguments than the property takes (the dispatcher
//   would apply the extra ones to the property's value as an object, and call it even
//   when it is null);
// - a method call with an argument in the place of the method's return value (the
//   dispatcher keeps a reference of an object given there);
// - an object passed by reference (a VARIANT by reference that holds one) to a member that
//   writes no argument back: it goes by value, as the dispatcher keeps a reference of it
//   when it cannot convert it;
// - an optional by-reference argument left out of a method call: the dispatcher passes its
//   default value where the member expects a pointer, so it is given by reference here.
#include <oaidl.h>

#include <vector>

namespace albrix {

class DispatchArguments {
 public:
  DispatchArguments(ITypeInfo* info, DISPID id, WORD flags, DISPPARAMS* params);
  DispatchArguments(const DispatchArguments&) = delete;
  DispatchArguments& operator=(const DispatchArguments&) = delete;
  ~DispatchArguments();

  // S_OK when the call may go on; DISP_E_BADPARAMCOUNT or E_INVALIDARG when not.
  HRESULT Check() const { return check_; }
  // The arguments to hand the dispatcher: the caller's, or shallow copies of them (the
  // caller keeps what they hold).
  DISPPARAMS* Params() { return params_; }

 private:
  HRESULT CheckCounts(ITypeInfo* info, DISPID id, WORD flags) const;
  void ObjectsByValue(ITypeInfo* info, DISPID id);
  void DefaultsByReference(ITypeInfo* info, DISPID id, WORD flags);

  HRESULT check_ = S_OK;
  DISPPARAMS* params_;
  DISPPARAMS copy_{};
  std::vector<VARIANT> values_;
  std::vector<VARIANT> defaults_;   // the values the added references point at
  std::vector<VARIANT> withDefaults_;
};

}  // namespace albrix

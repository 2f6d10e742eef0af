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

// What the checks need to know of a type's members, read once from its type information:
// reading the function descriptions again for every call costs more than the call.
class MemberSignatures {
 public:
  explicit MemberSignatures(ITypeInfo* info);
  MemberSignatures(const MemberSignatures&) = delete;
  MemberSignatures& operator=(const MemberSignatures&) = delete;
  ~MemberSignatures();

  // How many arguments a caller gives the member `id` of kind `kind` (its return value is
  // not one; INT_MAX when it takes any number); -1 when the type has no such member.
  int ArgumentsTaken(DISPID id, INVOKEKIND kind) const;
  // Whether any function of the member `id` writes an argument back.
  bool WritesArgumentsBack(DISPID id) const;
  // The default values, as the pointed-to type, of the method's trailing optional arguments
  // by reference from position `from` on; empty when one of them is not such an argument.
  std::vector<VARIANT> DefaultsByReference(DISPID id, int from) const;

 private:
  struct Signature {
    DISPID id;
    INVOKEKIND kind;
    int taken;
    bool writesBack;
    std::vector<VARIANT> defaults;  // per argument before the return value; VT_EMPTY: none by reference
  };
  std::vector<Signature> functions_;
};

class DispatchArguments {
 public:
  DispatchArguments(const MemberSignatures& members, DISPID id, WORD flags, DISPPARAMS* params);
  DispatchArguments(const DispatchArguments&) = delete;
  DispatchArguments& operator=(const DispatchArguments&) = delete;
  ~DispatchArguments();

  // S_OK when the call may go on; DISP_E_BADPARAMCOUNT or E_INVALIDARG when not.
  HRESULT Check() const { return check_; }
  // The arguments to hand the dispatcher: the caller's, or shallow copies of them (the
  // caller keeps what they hold).
  DISPPARAMS* Params() { return params_; }

 private:
  HRESULT CheckCounts(const MemberSignatures& members, DISPID id, WORD flags) const;
  void ObjectsByValue(const MemberSignatures& members, DISPID id);
  void DefaultsByReference(const MemberSignatures& members, DISPID id, WORD flags);

  HRESULT check_ = S_OK;
  DISPPARAMS* params_;
  DISPPARAMS copy_{};
  std::vector<VARIANT> values_;
  std::vector<VARIANT> defaults_;  // the values the added references point at
  std::vector<VARIANT> withDefaults_;
};

}  // namespace albrix

#pragma once
// Calls the members of an automation object by name, as a late-bound client does: the
// identifier from GetIDsOfNames, then Invoke. One caller serves objects whose member
// identifiers differ.
#include <oaidl.h>

#include <string>
#include <vector>

#include "ComRef.h"

namespace albrix {

class NamedCall {
 public:
  explicit NamedCall(IDispatch* object) : object_(object) {}

  // Arguments in their declared order (borrowed: the caller keeps and frees them); the
  // value of a put comes last.
  HRESULT Get(const wchar_t* name, std::vector<VARIANT> args, VARIANT* result) const;
  HRESULT Put(const wchar_t* name, std::vector<VARIANT> args) const;
  HRESULT Call(const wchar_t* name, std::vector<VARIANT> args) const;
  // An object property (a document's body, say); none when it cannot be read or holds no object.
  ComRef<IDispatch> Object(const wchar_t* name) const;

  static VARIANT Long(long value);
  static VARIANT Bool(bool value);
  // A new string the caller frees (VariantClear).
  static VARIANT Text(const std::wstring& text);

 private:
  HRESULT Invoke(const wchar_t* name, WORD flags, std::vector<VARIANT> args, VARIANT* result) const;

  IDispatch* object_;
};

}  // namespace albrix

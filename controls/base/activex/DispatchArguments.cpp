/*
 * MemberSignatures reads every function description of a type once. It keeps each function's id,
 * kind, argument count, write-back flag and by-reference defaults. For each call,
 * DispatchArguments consults it to check the counts and may then swap the caller's DISPPARAMS for
 * a copy of its own. The copy either unwraps objects held by reference or adds defaults by
 * reference, and the defaults step builds on whatever the object step produced. Params points into
 * this object's vectors, so it is valid only while the DispatchArguments lives.
 */
#include "DispatchArguments.h"

#include <climits>
#include <initializer_list>

namespace albrix {

namespace {

bool HoldsObjectByReference(const VARIANT& v) {
  // Only a VARIANT held by reference counts here, and only when the VARIANT it points at holds an
  // object. A direct VT_DISPATCH|VT_BYREF is left as it is.
  if (V_VT(&v) != (VT_VARIANT | VT_BYREF) || !V_VARIANTREF(&v)) return false;
  const VARTYPE held = V_VT(V_VARIANTREF(&v));
  return held == VT_DISPATCH || held == VT_UNKNOWN;
}

}  // namespace

MemberSignatures::MemberSignatures(ITypeInfo* info) {
  TYPEATTR* attr = nullptr;
  if (!info || FAILED(info->GetTypeAttr(&attr))) return;
  for (UINT i = 0; i < attr->cFuncs; ++i) {
    FUNCDESC* desc = nullptr;
    if (FAILED(info->GetFuncDesc(i, &desc))) continue;
    int taken = desc->cParams;
    // A trailing retval parameter is the method's result, not an argument. For example, (long
    // index, BSTR* result) with result as retval takes 1.
    if (taken > 0 && (desc->lprgelemdescParam[taken - 1].paramdesc.wParamFlags & PARAMFLAG_FRETVAL)) --taken;
    // A cParamsOpt of -1 marks a vararg list, so any count passes.
    if (desc->cParamsOpt == -1) taken = INT_MAX;
    bool writesBack = false;
    std::vector<VARIANT> defaults;
    for (SHORT p = 0; p < desc->cParams; ++p) {
      const ELEMDESC& param = desc->lprgelemdescParam[p];
      const USHORT flags = param.paramdesc.wParamFlags;
      // Any out parameter other than the return value marks the member as writing back, which
      // keeps ObjectsByValue from unwrapping its arguments.
      if ((flags & PARAMFLAG_FOUT) && !(flags & PARAMFLAG_FRETVAL)) writesBack = true;
      if (flags & PARAMFLAG_FRETVAL) continue;
      VARIANT value;
      VariantInit(&value);
      // A default is kept only for a by-reference (VT_PTR) parameter, converted to the pointed-to
      // type. A missing default, another parameter type or a failed conversion leaves VT_EMPTY.
      if ((flags & PARAMFLAG_FHASDEFAULT) && param.paramdesc.pparamdescex && param.tdesc.vt == VT_PTR &&
          param.tdesc.lptdesc &&
          FAILED(VariantChangeType(&value, &param.paramdesc.pparamdescex->varDefaultValue, 0, param.tdesc.lptdesc->vt)))
        VariantInit(&value);
      // There is one entry per non-retval parameter, so an index here equals the caller's argument
      // position.
      defaults.push_back(value);
    }
    functions_.push_back({desc->memid, desc->invkind, taken, writesBack, std::move(defaults)});
    info->ReleaseFuncDesc(desc);
  }
  info->ReleaseTypeAttr(attr);
}

MemberSignatures::~MemberSignatures() {
  for (Signature& function : functions_)
    for (VARIANT& value : function.defaults) VariantClear(&value);
}

std::vector<VARIANT> MemberSignatures::DefaultsByReference(DISPID id, int from) const {
  std::vector<VARIANT> found;
  for (const Signature& function : functions_) {
    // Only method entries are read; property accessors with the same id are skipped.
    if (function.id != id || function.kind != INVOKE_FUNC) continue;
    for (std::size_t p = from < 0 ? 0 : static_cast<std::size_t>(from); p < function.defaults.size(); ++p) {
      VARIANT value;
      VariantInit(&value);
      // Defaults are added all or none: one trailing parameter without a by-reference default
      // empties the result. For example, a method with three such parameters called with one
      // argument gets copies for the second and third.
      if (V_VT(&function.defaults[p]) == VT_EMPTY || FAILED(VariantCopy(&value, const_cast<VARIANT*>(&function.defaults[p])))) {
        for (VARIANT& copied : found) VariantClear(&copied);
        return {};
      }
      found.push_back(value);
    }
  }
  return found;
}

int MemberSignatures::ArgumentsTaken(DISPID id, INVOKEKIND kind) const {
  // Stays -1 when no entry matches; when several match, the last one read wins.
  int taken = -1;
  for (const Signature& function : functions_)
    if (function.id == id && function.kind == kind) taken = function.taken;
  return taken;
}

bool MemberSignatures::WritesArgumentsBack(DISPID id) const {
  for (const Signature& function : functions_)
    if (function.id == id && function.writesBack) return true;
  return false;
}

DispatchArguments::DispatchArguments(const MemberSignatures& members, DISPID id, WORD flags, DISPPARAMS* params)
    : params_(params) {
  // A null params, a null array behind a nonzero count, or more named arguments than arguments is
  // refused before anything reads the arrays.
  if (!params || (params->cArgs && !params->rgvarg) || params->cNamedArgs > params->cArgs ||
      (params->cNamedArgs && !params->rgdispidNamedArgs)) {
    check_ = E_INVALIDARG;
    return;
  }
  // Counts are checked on the caller's own arguments, before any copy adds defaults.
  check_ = CheckCounts(members, id, flags);
  if (FAILED(check_)) return;
  ObjectsByValue(members, id);
  DefaultsByReference(members, id, flags);
}

DispatchArguments::~DispatchArguments() {
  for (VARIANT& value : defaults_) VariantClear(&value);
}

HRESULT DispatchArguments::CheckCounts(const MemberSignatures& members, DISPID id, WORD flags) const {
  const int args = int(params_->cArgs);
  // An argument in the place of a method's return value: the dispatcher would keep a
  // reference of an object given there.
  const int method = (flags & DISPATCH_METHOD) ? members.ArgumentsTaken(id, INVOKE_FUNC) : -1;
  // For example, a method with two arguments plus a retval takes 2, so a third argument, which
  // would land in the retval's place, is refused.
  if (method >= 0 && args > method) return DISP_E_BADPARAMCOUNT;
  // A get that may also be a method call is a method call when the member is a method.
  if ((flags & DISPATCH_PROPERTYGET) && method < 0) {
    const int taken = members.ArgumentsTaken(id, INVOKE_PROPERTYGET);
    if (taken >= 0 && args > taken) return DISP_E_BADPARAMCOUNT;
  }
  for (INVOKEKIND kind : {INVOKE_PROPERTYPUT, INVOKE_PROPERTYPUTREF}) {
    if (!(flags & (kind == INVOKE_PROPERTYPUT ? DISPATCH_PROPERTYPUT : DISPATCH_PROPERTYPUTREF))) continue;
    const int taken = members.ArgumentsTaken(id, kind);
    if (taken >= 0 && args > taken) return DISP_E_BADPARAMCOUNT;
  }
  return S_OK;
}

void DispatchArguments::ObjectsByValue(const MemberSignatures& members, DISPID id) {
  bool any = false;
  for (UINT i = 0; i < params_->cArgs; ++i) any = any || HoldsObjectByReference(params_->rgvarg[i]);
  if (!any || members.WritesArgumentsBack(id)) return;
  // This is a shallow copy: the VARIANTs share the caller's BSTRs and objects and are never
  // cleared here.
  values_.assign(params_->rgvarg, params_->rgvarg + params_->cArgs);
  for (VARIANT& v : values_)
    if (HoldsObjectByReference(v)) v = *V_VARIANTREF(&v);
  copy_ = *params_;
  copy_.rgvarg = values_.data();
  params_ = &copy_;
}

void DispatchArguments::DefaultsByReference(const MemberSignatures& members, DISPID id, WORD flags) {
  // With named arguments the positions are not known, so defaults are added only to purely
  // positional method calls.
  if (!(flags & DISPATCH_METHOD) || params_->cNamedArgs) return;
  // Starts at the position after the caller's last argument: two arguments leave defaults from the
  // third on.
  std::vector<VARIANT> added = members.DefaultsByReference(id, static_cast<int>(params_->cArgs));
  if (added.empty()) return;
  // Arguments are held last first: the added ones come before the caller's.
  defaults_.assign(added.rbegin(), added.rend());
  withDefaults_.clear();
  for (VARIANT& value : defaults_) {
    VARIANT reference;
    VariantInit(&reference);
    // Each added argument points at its value inside defaults_. defaults_ is filled completely
    // before the first pointer is taken, so no later growth moves them.
    V_VT(&reference) = V_VT(&value) | VT_BYREF;
    V_BYREF(&reference) = &V_I4(&value);  // every scalar of the union starts here
    withDefaults_.push_back(reference);
  }
  // The caller's arguments follow the added ones. They are taken from params_, which may already
  // be ObjectsByValue's copy.
  withDefaults_.insert(withDefaults_.end(), params_->rgvarg, params_->rgvarg + params_->cArgs);
  copy_ = *params_;
  copy_.rgvarg = withDefaults_.data();
  copy_.cArgs = static_cast<UINT>(withDefaults_.size());
  params_ = &copy_;
}

}  // namespace albrix

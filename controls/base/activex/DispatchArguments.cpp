#include "DispatchArguments.h"

#include <initializer_list>

namespace albrix {

namespace {

// Calls `visit` with every function description of the member `id`.
template <class Visit>
void ForEachFunction(ITypeInfo* info, DISPID id, Visit visit) {
  TYPEATTR* attr = nullptr;
  if (FAILED(info->GetTypeAttr(&attr))) return;
  for (UINT i = 0; i < attr->cFuncs; ++i) {
    FUNCDESC* desc = nullptr;
    if (FAILED(info->GetFuncDesc(i, &desc))) continue;
    if (desc->memid == id) visit(*desc);
    info->ReleaseFuncDesc(desc);
  }
  info->ReleaseTypeAttr(attr);
}

// How many arguments a caller gives the member `id` of kind `kind` (its return value is
// not one); -1 when the type has no such member.
int ArgumentsTaken(ITypeInfo* info, DISPID id, INVOKEKIND kind) {
  int taken = -1;
  ForEachFunction(info, id, [&](const FUNCDESC& desc) {
    if (desc.invkind != kind) return;
    taken = desc.cParams;
    if (taken > 0 && (desc.lprgelemdescParam[taken - 1].paramdesc.wParamFlags & PARAMFLAG_FRETVAL)) --taken;
  });
  return taken;
}

bool WritesArgumentsBack(ITypeInfo* info, DISPID id) {
  bool writes = false;
  ForEachFunction(info, id, [&](const FUNCDESC& desc) {
    for (SHORT i = 0; i < desc.cParams; ++i) {
      const USHORT flags = desc.lprgelemdescParam[i].paramdesc.wParamFlags;
      if ((flags & PARAMFLAG_FOUT) && !(flags & PARAMFLAG_FRETVAL)) writes = true;
    }
  });
  return writes;
}

bool HoldsObjectByReference(const VARIANT& v) {
  if (V_VT(&v) != (VT_VARIANT | VT_BYREF) || !V_VARIANTREF(&v)) return false;
  const VARTYPE held = V_VT(V_VARIANTREF(&v));
  return held == VT_DISPATCH || held == VT_UNKNOWN;
}

}  // namespace

DispatchArguments::DispatchArguments(ITypeInfo* info, DISPID id, WORD flags, DISPPARAMS* params) : params_(params) {
  if (!params || (params->cArgs && !params->rgvarg) || params->cNamedArgs > params->cArgs ||
      (params->cNamedArgs && !params->rgdispidNamedArgs)) {
    check_ = E_INVALIDARG;
    return;
  }
  check_ = CheckCounts(info, id, flags);
  if (SUCCEEDED(check_)) ObjectsByValue(info, id);
}

HRESULT DispatchArguments::CheckCounts(ITypeInfo* info, DISPID id, WORD flags) const {
  const int args = int(params_->cArgs);
  // A get that may also be a method call is a method call when the member is a method.
  if ((flags & DISPATCH_PROPERTYGET) && !((flags & DISPATCH_METHOD) && ArgumentsTaken(info, id, INVOKE_FUNC) >= 0)) {
    const int taken = ArgumentsTaken(info, id, INVOKE_PROPERTYGET);
    if (taken >= 0 && args > taken) return DISP_E_BADPARAMCOUNT;
  }
  for (INVOKEKIND kind : {INVOKE_PROPERTYPUT, INVOKE_PROPERTYPUTREF}) {
    if (!(flags & (kind == INVOKE_PROPERTYPUT ? DISPATCH_PROPERTYPUT : DISPATCH_PROPERTYPUTREF))) continue;
    const int taken = ArgumentsTaken(info, id, kind);
    if (taken >= 0 && args > taken) return DISP_E_BADPARAMCOUNT;
  }
  return S_OK;
}

void DispatchArguments::ObjectsByValue(ITypeInfo* info, DISPID id) {
  bool any = false;
  for (UINT i = 0; i < params_->cArgs; ++i) any = any || HoldsObjectByReference(params_->rgvarg[i]);
  if (!any || WritesArgumentsBack(info, id)) return;
  values_.assign(params_->rgvarg, params_->rgvarg + params_->cArgs);
  for (VARIANT& v : values_)
    if (HoldsObjectByReference(v)) v = *V_VARIANTREF(&v);
  copy_ = *params_;
  copy_.rgvarg = values_.data();
  params_ = &copy_;
}

}  // namespace albrix

#include "DispatchArguments.h"

#include <climits>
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
// not one; INT_MAX when it takes any number); -1 when the type has no such member.
int ArgumentsTaken(ITypeInfo* info, DISPID id, INVOKEKIND kind) {
  int taken = -1;
  ForEachFunction(info, id, [&](const FUNCDESC& desc) {
    if (desc.invkind != kind) return;
    taken = desc.cParams;
    if (taken > 0 && (desc.lprgelemdescParam[taken - 1].paramdesc.wParamFlags & PARAMFLAG_FRETVAL)) --taken;
    if (desc.cParamsOpt == -1) taken = INT_MAX;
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
  if (FAILED(check_)) return;
  ObjectsByValue(info, id);
  DefaultsByReference(info, id, flags);
}

DispatchArguments::~DispatchArguments() {
  for (VARIANT& value : defaults_) VariantClear(&value);
}

HRESULT DispatchArguments::CheckCounts(ITypeInfo* info, DISPID id, WORD flags) const {
  const int args = int(params_->cArgs);
  // An argument in the place of a method's return value: the dispatcher would keep a
  // reference of an object given there.
  const int method = (flags & DISPATCH_METHOD) ? ArgumentsTaken(info, id, INVOKE_FUNC) : -1;
  if (method >= 0 && args > method) return DISP_E_BADPARAMCOUNT;
  // A get that may also be a method call is a method call when the member is a method.
  if ((flags & DISPATCH_PROPERTYGET) && method < 0) {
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

void DispatchArguments::DefaultsByReference(ITypeInfo* info, DISPID id, WORD flags) {
  if (!(flags & DISPATCH_METHOD) || params_->cNamedArgs) return;
  const int given = int(params_->cArgs);
  std::vector<VARIANT> added;
  ForEachFunction(info, id, [&](const FUNCDESC& desc) {
    if (desc.invkind != INVOKE_FUNC) return;
    for (int i = given; i < desc.cParams; ++i) {
      const ELEMDESC& param = desc.lprgelemdescParam[i];
      const USHORT paramFlags = param.paramdesc.wParamFlags;
      if (paramFlags & PARAMFLAG_FRETVAL) break;
      if (!(paramFlags & PARAMFLAG_FHASDEFAULT) || !param.paramdesc.pparamdescex || param.tdesc.vt != VT_PTR ||
          !param.tdesc.lptdesc)
        break;
      VARIANT value;
      VariantInit(&value);
      if (FAILED(VariantChangeType(&value, &param.paramdesc.pparamdescex->varDefaultValue, 0,
                                   param.tdesc.lptdesc->vt)))
        break;
      added.push_back(value);
    }
  });
  if (added.empty()) return;
  // Arguments are held last first: the added ones come before the caller's.
  defaults_.assign(added.rbegin(), added.rend());
  withDefaults_.clear();
  for (VARIANT& value : defaults_) {
    VARIANT reference;
    VariantInit(&reference);
    V_VT(&reference) = V_VT(&value) | VT_BYREF;
    V_BYREF(&reference) = &V_I4(&value);  // every scalar of the union starts here
    withDefaults_.push_back(reference);
  }
  withDefaults_.insert(withDefaults_.end(), params_->rgvarg, params_->rgvarg + params_->cArgs);
  copy_ = *params_;
  copy_.rgvarg = withDefaults_.data();
  copy_.cArgs = static_cast<UINT>(withDefaults_.size());
  params_ = &copy_;
}

}  // namespace albrix

/*
 * Finds the parts a container control holds. It asks the site's container for all embeddings and
 * other objects and keeps those whose window is a direct child of the control's window. Each kept
 * part is mapped to its extender. PassEnabledToContainedControls then puts Enabled on every
 * extender by name, skipping parts that lack the property or fail.
 */
#include "ContainedControls.h"

namespace albrix {

namespace {

// The extender of one object the container enumerates: an ActiveX control's comes from its
// site; a host part without a site is its own.
ComRef<IDispatch> ExtenderOf(IUnknown* object) {
  ComRef<IDispatch> extender;
  ComRef<IOleClientSite> site;
  if (auto control = ComRef<IUnknown>(object).As<IOleObject>(IID_IOleObject)) control->GetClientSite(site.put());
  // Only a site that is an IOleControlSite gives an extender. If GetExtendedControl fails, the
  // empty result goes back and the caller drops the part. Without such a site, the object's own
  // IDispatch stands in.
  if (auto controlSite = site.As<IOleControlSite>(IID_IOleControlSite)) {
    controlSite->GetExtendedControl(extender.put());
    return extender;
  }
  return ComRef<IUnknown>(object).As<IDispatch>(IID_IDispatch);
}

}  // namespace

std::vector<ComRef<IDispatch>> ContainedExtenders(IOleClientSite* site, HWND window) {
  std::vector<ComRef<IDispatch>> extenders;
  ComRef<IOleContainer> container;
  ComRef<IEnumUnknown> objects;
  if (!site || !window || FAILED(site->GetContainer(container.put())) ||
      FAILED(container->EnumObjects(OLECONTF_EMBEDDINGS | OLECONTF_OTHERS, objects.put())) || !objects)
    return extenders;
  // put() releases the previous object before each Next, so each object is held only for its own
  // pass through the loop.
  for (ComRef<IUnknown> object; objects->Next(1, object.put(), nullptr) == S_OK;) {
    HWND partWindow = nullptr;
    ComRef<IOleWindow> ole = object.As<IOleWindow>(IID_IOleWindow);
    // Only the parent window is compared, so a part inside a nested container's window is skipped
    // here.
    if (!ole || FAILED(ole->GetWindow(&partWindow)) || !partWindow || GetParent(partWindow) != window) continue;
    if (ComRef<IDispatch> extender = ExtenderOf(object.get())) extenders.push_back(extender);
  }
  return extenders;
}

void PassEnabledToContainedControls(IOleClientSite* site, HWND window, bool enabled) {
  for (const ComRef<IDispatch>& extender : ContainedExtenders(site, window)) {
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR names[] = {const_cast<LPOLESTR>(L"Enabled")};
    if (FAILED(extender->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) continue;
    VARIANT value;
    V_VT(&value) = VT_BOOL;
    V_BOOL(&value) = enabled ? VARIANT_TRUE : VARIANT_FALSE;
    DISPID named = DISPID_PROPERTYPUT;
    // One argument, named DISPID_PROPERTYPUT, as a property put requires.
    DISPPARAMS params{&value, &named, 1, 1};
    EXCEPINFO error{};
    if (extender->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params, nullptr, &error, nullptr) ==
        DISP_E_EXCEPTION) {
      SysFreeString(error.bstrSource);
      SysFreeString(error.bstrDescription);
      SysFreeString(error.bstrHelpFile);
    }
  }
}

}  // namespace albrix

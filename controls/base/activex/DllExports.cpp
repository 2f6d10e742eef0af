// The four exports of every control library; compiled into each library itself.
#include <windows.h>

#include "ClassFactory.h"
#include "ComGuard.h"
#include "ControlLibrary.h"
#include "Module.h"
#include "PropertyPage.h"
#include "Registration.h"
#include "UserControl.h"

using namespace albrix;

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, void* processEnds) {
  // Window classes of a library are not removed when it unloads; a later load would find
  // one whose window procedure points into freed code. (At process end nothing is left to
  // find them.)
  if (reason == DLL_PROCESS_DETACH && !processEnds) {
    UserControl::UnregisterWindowClasses(ThisLibrary());
    PropertyPage::UnregisterWindowClass();
  }
  return TRUE;
}

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
  return GetClassObject(ThisLibrary(), clsid, iid, object);
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() { return Module::InUse() ? S_FALSE : S_OK; }

extern "C" HRESULT STDAPICALLTYPE DllRegisterServer() {
  return Guarded([] { return RegisterLibrary(ThisLibrary()); });
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer() {
  return Guarded([] { return UnregisterLibrary(ThisLibrary()); });
}

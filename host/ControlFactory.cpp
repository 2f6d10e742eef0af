#include "ControlFactory.h"

#include <oleauto.h>

#include <map>
#include <vector>


namespace albrix {

namespace {

// Libraries loaded for this thread's controls. A library is freed with the thread's data
// only when it says it can be unloaded (no object of it is left).
class LoadedLibraries {
 public:
  LoadedLibraries() = default;
  LoadedLibraries(const LoadedLibraries&) = delete;
  LoadedLibraries& operator=(const LoadedLibraries&) = delete;
  ~LoadedLibraries() {
    for (auto& [path, module] : modules_) {
      using CanUnload = HRESULT(STDAPICALLTYPE*)();
      auto canUnload = reinterpret_cast<CanUnload>(reinterpret_cast<void*>(GetProcAddress(module, "DllCanUnloadNow")));
      if (!canUnload || canUnload() == S_OK) FreeLibrary(module);
    }
  }
  HMODULE Load(const std::wstring& path) {
    auto found = modules_.find(path);
    if (found != modules_.end()) return found->second;
    HMODULE module = LoadLibraryW(path.c_str());
    if (module) modules_[path] = module;
    return module;
  }

 private:
  std::map<std::wstring, HMODULE> modules_;
};

thread_local LoadedLibraries libraries;

struct ProgramControl {
  std::wstring progId;
  CLSID clsid;
  ClassObjectSource source;
};
thread_local std::vector<ProgramControl> programControls;

ComRef<IUnknown> FromClassObject(ClassObjectSource source, REFCLSID clsid) {
  ComRef<IClassFactory> factory;
  ComRef<IUnknown> control;
  if (SUCCEEDED(source(clsid, IID_IClassFactory, factory.put_void())))
    factory->CreateInstance(nullptr, IID_IUnknown, control.put_void());
  return control;
}

bool ClassIdFromTypeLibrary(const std::wstring& path, const std::wstring& className, CLSID* clsid) {
  ComRef<ITypeLib> lib;
  if (FAILED(LoadTypeLibEx(path.c_str(), REGKIND_NONE, lib.put()))) return false;
  for (UINT i = 0, n = lib->GetTypeInfoCount(); i < n; ++i) {
    TYPEKIND kind;
    if (FAILED(lib->GetTypeInfoType(i, &kind)) || kind != TKIND_COCLASS) continue;
    BSTR name = nullptr;
    if (FAILED(lib->GetDocumentation(static_cast<INT>(i), &name, nullptr, nullptr, nullptr))) continue;
    bool match = name && className == name;
    SysFreeString(name);
    if (!match) continue;
    ComRef<ITypeInfo> info;
    TYPEATTR* attr = nullptr;
    if (FAILED(lib->GetTypeInfo(i, info.put())) || FAILED(info->GetTypeAttr(&attr))) return false;
    *clsid = attr->guid;
    info->ReleaseTypeAttr(attr);
    return true;
  }
  return false;
}

ComRef<IUnknown> FromLibraryFile(const std::wstring& path, const std::wstring& className) {
  if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return {};
  CLSID clsid;
  if (!ClassIdFromTypeLibrary(path, className, &clsid)) return {};
  HMODULE module = libraries.Load(path);
  if (!module) return {};
  auto get = reinterpret_cast<ClassObjectSource>(reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")));
  return get ? FromClassObject(get, clsid) : ComRef<IUnknown>();
}

}  // namespace

std::wstring LibraryFileOf(const std::wstring& libraryName) {
  if (libraryName == L"VelmoCommandButton") return L"VelmoButton.ocx";
  return libraryName + L".ocx";
}

void AddProgramControl(const std::wstring& progId, const CLSID& clsid, ClassObjectSource source) {
  for (ProgramControl& own : programControls)
    if (_wcsicmp(own.progId.c_str(), progId.c_str()) == 0) {
      own = {progId, clsid, source};
      return;
    }
  programControls.push_back({progId, clsid, source});
}

ComRef<IUnknown> CreateControl(const std::wstring& progId, const std::wstring& folder) {
  for (const ProgramControl& own : programControls)
    if (_wcsicmp(own.progId.c_str(), progId.c_str()) == 0) return FromClassObject(own.source, own.clsid);
  size_t dot = progId.find(L'.');
  if (dot != std::wstring::npos) {
    ComRef<IUnknown> control =
        FromLibraryFile(folder + LibraryFileOf(progId.substr(0, dot)), progId.substr(dot + 1));
    if (control) return control;
  }
  CLSID clsid;
  ComRef<IUnknown> control;
  if (SUCCEEDED(CLSIDFromProgID(progId.c_str(), &clsid)))
    CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, control.put_void());
  return control;
}

}  // namespace albrix

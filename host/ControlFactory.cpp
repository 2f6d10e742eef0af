/*
 * Turns a ProgID into a live control object for the current thread, trying three routes in order.
 * First come the program's own registered classes, then a library file named after the ProgID's
 * prefix, and last the system registration. The library route reads the CLSID out of the file's
 * type library without registering it, loads the file once per thread and asks its
 * DllGetClassObject for a class factory. Both the list of program classes and the loaded-module
 * map are per-thread state kept in PerThread wrappers.
 */
#include "ControlFactory.h"

#include <oleauto.h>

#include <map>
#include <type_traits>
#include <vector>

#include "PerThread.h"

namespace albrix {

namespace {

// Libraries loaded for this thread's controls, by path. They stay loaded while the process
// runs (as the platform's own loader keeps the libraries it loads for COM), so a control
// made again later finds its library's module data as it left it.
thread_local PerThread<std::map<std::wstring, HMODULE>> libraries;
// Guarantees that the thread_local wrapper needs no destructor at thread exit.
static_assert(std::is_trivially_destructible_v<decltype(libraries)>);

// Returns the cached module for a path already seen on this thread. Only successful loads are
// stored, so a failed path is tried again on the next call.
HMODULE LoadLibraryOnce(const std::wstring& path) {
  std::map<std::wstring, HMODULE>& modules = libraries.Get();
  auto found = modules.find(path);
  if (found != modules.end()) return found->second;
  HMODULE module = LoadLibraryW(path.c_str());
  if (module) modules[path] = module;
  libraries.Trim();
  return module;
}

struct ProgramControl {
  std::wstring progId;
  CLSID clsid;
  ClassObjectSource source;
};
thread_local PerThread<std::vector<ProgramControl>> programControls;
static_assert(std::is_trivially_destructible_v<decltype(programControls)>);

// Returns null when either the class object or the instance cannot be made. Passing no outer
// object means the control is never aggregated.
ComRef<IUnknown> FromClassObject(ClassObjectSource source, REFCLSID clsid) {
  ComRef<IClassFactory> factory;
  ComRef<IUnknown> control;
  if (SUCCEEDED(source(clsid, IID_IClassFactory, factory.put_void())))
    factory->CreateInstance(nullptr, IID_IUnknown, control.put_void());
  return control;
}

// Scans the type library's coclasses for one whose name equals className exactly, which is a
// case-sensitive comparison. REGKIND_NONE reads the library without registering it. The first
// matching name decides the result, and if its attributes cannot be read the search stops with
// false instead of looking further.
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
  // A missing file is caught here, before the type library or the module is touched.
  if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return {};
  CLSID clsid;
  if (!ClassIdFromTypeLibrary(path, className, &clsid)) return {};
  HMODULE module = LoadLibraryOnce(path);
  if (!module) return {};
  // The FARPROC goes through void* to reach the class-object function type.
  auto get = reinterpret_cast<ClassObjectSource>(reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")));
  return get ? FromClassObject(get, clsid) : ComRef<IUnknown>();
}

}  // namespace

// Maps one library name to a different file. Every other name just gets ".ocx" appended, so "Grid"
// becomes "Grid.ocx".
std::wstring LibraryFileOf(const std::wstring& libraryName) {
  if (libraryName == L"VelmoCommandButton") return L"VelmoButton.ocx";
  return libraryName + L".ocx";
}

// Matching ignores case, so each ProgID keeps one entry. Adding it again replaces that entry,
// including how its ProgID is spelled.
void AddProgramControl(const std::wstring& progId, const CLSID& clsid, ClassObjectSource source) {
  std::vector<ProgramControl>& controls = programControls.Get();
  for (ProgramControl& own : controls)
    if (_wcsicmp(own.progId.c_str(), progId.c_str()) == 0) {
      own = {progId, clsid, source};
      return;
    }
  controls.push_back({progId, clsid, source});
}

// Splits at the first dot, so "Lib.Class.X" looks in "Lib.ocx" for a class named "Class.X". The
// folder is joined without a separator, so it must end with one for the file to be found.
ComRef<IUnknown> CreateControl(const std::wstring& progId, const std::wstring& folder) {
  // A thread that has no program classes goes straight on to the library file.
  if (const std::vector<ProgramControl>* controls = programControls.Find())
    for (const ProgramControl& own : *controls)
      if (_wcsicmp(own.progId.c_str(), progId.c_str()) == 0) return FromClassObject(own.source, own.clsid);
  size_t dot = progId.find(L'.');
  if (dot != std::wstring::npos) {
    ComRef<IUnknown> control =
        FromLibraryFile(folder + LibraryFileOf(progId.substr(0, dot)), progId.substr(dot + 1));
    if (control) return control;
  }
  CLSID clsid;
  ComRef<IUnknown> control;
  // The registered route creates only in-process servers. Any failure leaves the result null.
  if (SUCCEEDED(CLSIDFromProgID(progId.c_str(), &clsid)))
    CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, control.put_void());
  return control;
}

}  // namespace albrix

// Every control class of the control libraries beside this program, read from each
// library's type information.
#include "LibraryClasses.h"

#include <windows.h>
#include <oleauto.h>

#include <string>

namespace albrix::test {
namespace {

std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path);
  return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

}  // namespace

std::vector<HostileClass> LibraryClasses() {
  std::vector<HostileClass> classes;
  const std::wstring folder = ProgramFolder();
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"*.ocx").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return classes;
  do {
    const std::wstring file = folder + found.cFileName;
    ComRef<ITypeLib> library;
    if (FAILED(LoadTypeLibEx(file.c_str(), REGKIND_NONE, library.put()))) continue;
    for (UINT i = 0; i < library->GetTypeInfoCount(); ++i) {
      TYPEKIND kind;
      ComRef<ITypeInfo> info;
      if (FAILED(library->GetTypeInfoType(i, &kind)) || kind != TKIND_COCLASS ||
          FAILED(library->GetTypeInfo(i, info.put())))
        continue;
      TYPEATTR* attr = nullptr;
      BSTR name = nullptr;
      if (FAILED(info->GetTypeAttr(&attr))) continue;
      // Control classes only: a library may describe other classes (a property page) too.
      if (!(attr->wTypeFlags & TYPEFLAG_FCONTROL)) {
        info->ReleaseTypeAttr(attr);
        continue;
      }
      library->GetDocumentation(int(i), &name, nullptr, nullptr, nullptr);
      const std::wstring wide = std::wstring(found.cFileName) + L"_" + (name ? name : L"");
      classes.push_back({std::string(wide.begin(), wide.end()), attr->guid, file});
      SysFreeString(name);
      info->ReleaseTypeAttr(attr);
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return classes;
}

}  // namespace albrix::test

/*
 * Finds every .ocx beside the running program, loads each one's type library without registering
 * it and collects its coclasses. For each class it keeps the name, the CLSID and whether the type
 * flags mark a control. TestName turns a class into a name gtest accepts, and ControlClasses keeps
 * only the control classes for parameterized tests. A file whose type library fails to load adds
 * nothing.
 */
#include "LibraryClasses.h"

#include <oleauto.h>

#include <cctype>

#include "ComRef.h"

namespace albrix::test {
namespace {

// Keeps the trailing separator, so folder + file name is a full path. With no separator, npos + 1
// wraps to 0 and the folder is empty.
std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path);
  return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

void AddClasses(const std::wstring& folder, const std::wstring& fileName, std::vector<LibraryClass>& classes) {
  const std::wstring file = folder + fileName;
  ComRef<ITypeLib> library;
  // REGKIND_NONE loads the library without writing it to the registry.
  if (FAILED(LoadTypeLibEx(file.c_str(), REGKIND_NONE, library.put()))) return;
  for (UINT i = 0; i < library->GetTypeInfoCount(); ++i) {
    TYPEKIND kind;
    ComRef<ITypeInfo> info;
    if (FAILED(library->GetTypeInfoType(i, &kind)) || kind != TKIND_COCLASS ||
        FAILED(library->GetTypeInfo(i, info.put())))
      continue;
    TYPEATTR* attr = nullptr;
    if (FAILED(info->GetTypeAttr(&attr))) continue;
    BSTR name = nullptr;
    // A failed call leaves name null, which is stored as an empty class name.
    library->GetDocumentation(int(i), &name, nullptr, nullptr, nullptr);
    classes.push_back({file, fileName, name ? name : L"", attr->guid, (attr->wTypeFlags & TYPEFLAG_FCONTROL) != 0});
    SysFreeString(name);
    info->ReleaseTypeAttr(attr);
  }
}

}  // namespace

std::vector<LibraryClass> LibraryClasses() {
  std::vector<LibraryClass> classes;
  const std::wstring folder = ProgramFolder();
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"*.ocx").c_str(), &found);
  // With no .ocx file present, the list is empty.
  if (search == INVALID_HANDLE_VALUE) return classes;
  do {
    AddClasses(folder, found.cFileName, classes);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return classes;
}

void PrintTo(const LibraryClass& cls, std::ostream* out) { *out << TestName(cls); }

std::string TestName(const LibraryClass& cls) {
  const std::wstring wide = cls.libraryFile + L"_" + cls.name;
  std::string name;
  // Every character that is not an ASCII letter or digit becomes '_': file "a.ocx" with class "B"
  // gives "a_ocx_B".
  for (wchar_t c : wide) name += c < 128 && isalnum(static_cast<unsigned char>(c)) ? char(c) : '_';
  return name;
}

std::vector<HostileClass> ControlClasses() {
  std::vector<HostileClass> classes;
  for (const LibraryClass& cls : LibraryClasses())
    if (cls.control) classes.push_back({TestName(cls), cls.clsid, cls.file});
  return classes;
}

}  // namespace albrix::test

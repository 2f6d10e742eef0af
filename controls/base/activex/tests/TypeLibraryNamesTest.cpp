// Every type library the build makes spells each name as its IDL does. A type library keeps
// one case-insensitive name table in which the first spelling met wins, so a parameter
// `value` renames a member `Value` for every late-bound caller and every object browser.
// The build lists its type libraries with their IDL files in "typelibraries.txt".
#include <windows.h>
#include <oleauto.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ComRef.h"

namespace albrix::test {
namespace {

// One line of the list file: the module path and the IDL path, split at the line's first tab.
struct Library {
  std::string module;  // paths as the build wrote them (Unix)
  std::string idl;
};

// The running executable's folder with its trailing separator; "C:\t\x.exe" gives "C:\t\". When no
// separator is found, npos + 1 wraps to 0 and the result is empty.
std::string Folder() {
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, n);
  return folder.substr(0, folder.find_last_of("\\/") + 1);
}

// A missing list file or a line without a tab adds nothing, so an unreadable list gives an empty
// vector; TypeLibraryList then fails because it wants at least three.
std::vector<Library> BuiltLibraries() {
  std::vector<Library> libraries;
  std::ifstream list(Folder() + "typelibraries.txt");
  std::string line;
  while (std::getline(list, line)) {
    size_t tab = line.find('\t');
    if (tab != std::string::npos) libraries.push_back({line.substr(0, tab), line.substr(tab + 1)});
  }
  return libraries;
}

// Wine shows the Unix root as drive Z:.
std::wstring WindowsPath(const std::string& unixPath) {
  // Each byte becomes one wchar_t unchanged, so "/a/b.tlb" gives "Z:\a\b.tlb"; bytes above 127 are
  // not decoded as UTF-8.
  std::wstring path = L"Z:";
  for (char c : unixPath) path += c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c));
  return path;
}

// A missing file reads as an empty string; DeclaredNames then finds nothing and the test's
// ASSERT_FALSE reports the IDL path.
std::string ReadText(const std::wstring& file) {
  std::ifstream in(file.c_str(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The names an IDL declares: libraries, interfaces, classes, enumerations and their
// constants, members, and parameters.
std::set<std::string> DeclaredNames(std::string idl) {
  // Comments, strings and attribute blocks hold no declarations.
  idl = std::regex_replace(idl, std::regex(R"(//[^\n]*)"), " ");
  idl = std::regex_replace(idl, std::regex(R"(/\*[\s\S]*?\*/)"), " ");
  // Strings go before attribute blocks so that a bracket inside a help string cannot upset the
  // bracket match below.
  idl = std::regex_replace(idl, std::regex(R"("[^"]*")"), " ");
  // One pass removes each bracket pair with no bracket inside it.
  idl = std::regex_replace(idl, std::regex(R"(\[[^\[\]]*\])"), " ");
  std::set<std::string> names;
  auto collect = [&](const std::regex& pattern, auto&& take) {
    for (std::sregex_iterator i(idl.begin(), idl.end(), pattern), end; i != end; ++i) take(*i);
  };
  // Needs "{" or ":" after the name, so forward declarations such as "interface X;" are not
  // counted.
  collect(std::regex(R"(\b(?:library|interface|dispinterface|coclass)\s+(\w+)\s*[{:])"),
          [&](const std::smatch& m) { names.insert(m[1]); });
  // The word between a closing brace and a semicolon, as in "} Colors;".
  collect(std::regex(R"(\}\s*(\w+)\s*;)"), [&](const std::smatch& m) { names.insert(m[1]); });  // typedef names
  // Enumeration constants: "Red = 1," or "Last = -1 }" each give their left-hand name.
  collect(std::regex(R"(\b(\w+)\s*=\s*[-+]?\w+\s*[,}])"), [&](const std::smatch& m) { names.insert(m[1]); });
  // A declaration with return type, optional "*", name and a flat parameter list; each parameter's
  // last word is its name. "HRESULT Ask(long value, long* answer);" gives Ask, value and answer;
  // "(void)" gives no parameter.
  collect(std::regex(R"(\b\w+\s*\*?\s+(\w+)\s*\(([^()]*)\)\s*;)"), [&](const std::smatch& m) {
    names.insert(m[1]);
    std::stringstream parameters(m[2].str());
    std::string parameter;
    std::smatch last;
    while (std::getline(parameters, parameter, ','))
      if (std::regex_search(parameter, last, std::regex(R"((\w+)\s*$)")) && last[1] != "void") names.insert(last[1]);
  });
  // A dispinterface's properties section up to "methods:"; each word before a semicolon, as in
  // "long Count;", is a property name.
  collect(std::regex(R"(properties\s*:([\s\S]*?)methods\s*:)"), [&](const std::smatch& m) {
    std::string block = m[1];
    std::smatch p;
    for (auto i = block.cbegin(); std::regex_search(i, block.cend(), p, std::regex(R"((\w+)\s*;)")); i = p[0].second)
      names.insert(p[1]);
  });
  return names;
}

// Keeps the low byte of each UTF-16 unit, which matches the IDL's ASCII names; a null BSTR gives
// an empty string.
std::string Narrow(const BSTR text) {
  std::string s;
  for (const wchar_t* c = text; c && *c; ++c) s += static_cast<char>(*c);
  return s;
}

// Every name the type library holds, as it spells them.
std::set<std::string> NamesReadBack(ITypeLib* library) {
  std::set<std::string> names;
  auto take = [&](BSTR name) {
    if (name) names.insert(Narrow(name));
    SysFreeString(name);
  };
  BSTR name = nullptr;
  // Index -1 asks for the library's own name.
  library->GetDocumentation(-1, &name, nullptr, nullptr, nullptr);
  take(name);
  for (UINT t = 0; t < library->GetTypeInfoCount(); ++t) {
    ComRef<ITypeInfo> info;
    if (FAILED(library->GetTypeInfo(t, info.put()))) continue;
    name = nullptr;
    info->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr);
    take(name);
    TYPEATTR* attributes = nullptr;
    if (FAILED(info->GetTypeAttr(&attributes))) continue;
    auto takeMember = [&](MEMBERID id) {
      // GetNames returns the member's name first and then its parameter names, at most 64 of them;
      // take frees each one.
      BSTR parts[64] = {};
      UINT count = 0;
      info->GetNames(id, parts, 64, &count);
      for (UINT i = 0; i < count; ++i) take(parts[i]);
    };
    for (UINT f = 0; f < attributes->cFuncs; ++f) {
      FUNCDESC* function = nullptr;
      if (FAILED(info->GetFuncDesc(f, &function))) continue;
      takeMember(function->memid);
      info->ReleaseFuncDesc(function);
    }
    // Variables cover enumeration constants and dispinterface properties.
    for (UINT v = 0; v < attributes->cVars; ++v) {
      VARDESC* variable = nullptr;
      if (FAILED(info->GetVarDesc(v, &variable))) continue;
      takeMember(variable->memid);
      info->ReleaseVarDesc(variable);
    }
    info->ReleaseTypeAttr(attributes);
  }
  return names;
}

// The unsigned char cast keeps tolower defined for bytes above 127.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(tolower(c)); });
  return s;
}

class TypeLibraryNamesTest : public ::testing::TestWithParam<Library> {};

TEST_P(TypeLibraryNamesTest, EveryNameReadsBackSpelledAsInItsIdl) {
  ComRef<ITypeLib> library;
  // REGKIND_NONE loads the library without registering it.
  ASSERT_EQ(LoadTypeLibEx(WindowsPath(GetParam().module).c_str(), REGKIND_NONE, library.put()), S_OK)
      << GetParam().module;
  std::set<std::string> declared = DeclaredNames(ReadText(WindowsPath(GetParam().idl)));
  ASSERT_FALSE(declared.empty()) << GetParam().idl;
  // Keyed by lower case so that each declared name finds every spelling the library holds for it.
  std::multimap<std::string, std::string> readBack;  // by lower case
  for (const std::string& name : NamesReadBack(library.get())) readBack.emplace(Lower(name), name);
  // Any read-back spelling that differs from its declared name only in case fails. With "Value"
  // and a parameter "value", the library holds one spelling, so one of the two declared names
  // fails.
  for (const std::string& name : declared) {
    auto [first, last] = readBack.equal_range(Lower(name));
    for (auto i = first; i != last; ++i)
      EXPECT_EQ(i->second, name) << "the library spells \"" << name << "\" of " << GetParam().idl << " as \""
                                 << i->second << "\"";
  }
}

// The module's file name, "_", and the IDL's name up to its first dot, with every other
// non-alphanumeric character turned into "_": "out/Grid.ocx" with "src/Grid.idl" gives
// "Grid_ocx_Grid".
std::string TestName(const ::testing::TestParamInfo<Library>& info) {
  std::string file = info.param.module.substr(info.param.module.find_last_of('/') + 1);
  std::string idl = info.param.idl.substr(info.param.idl.find_last_of('/') + 1);
  std::string name = file + "_" + idl.substr(0, idl.find('.'));
  for (char& c : name)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

TEST(TypeLibraryList, NamesTheLibrariesOfTheBuild) { EXPECT_GE(BuiltLibraries().size(), 3u); }

// ValuesIn reads the list while tests are registered, before any test runs.
INSTANTIATE_TEST_SUITE_P(Built, TypeLibraryNamesTest, ::testing::ValuesIn(BuiltLibraries()), TestName);

}  // namespace
}  // namespace albrix::test

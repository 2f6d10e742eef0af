#pragma once
// Every class the control libraries beside this program describe in their type libraries:
// control classes and the other classes they serve (property pages).
#include <windows.h>

#include <ostream>
#include <string>
#include <vector>

namespace albrix::test {

struct LibraryClass {
  std::wstring file;       // the library's full path
  std::wstring libraryFile;  // its file name alone
  std::wstring name;       // the class name in the type library
  CLSID clsid;
  bool control;            // a control class (not a page)
};

std::vector<LibraryClass> LibraryClasses();
void PrintTo(const LibraryClass& cls, std::ostream* out);

// "VelmoListBox.ocx_vmListBox" with every character a test name cannot hold made '_'.
std::string TestName(const LibraryClass& cls);

}  // namespace albrix::test

#pragma once
// Every class the control libraries beside this program describe in their type libraries:
// control classes and the other classes they serve (property pages).
#include <windows.h>

#include <ostream>
#include <string>
#include <vector>

#include "HostileInputTest.h"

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

// The control classes alone (a library may describe other classes, a property page, too),
// each to be created from its library file as a program creates it.
std::vector<HostileClass> ControlClasses();

}  // namespace albrix::test

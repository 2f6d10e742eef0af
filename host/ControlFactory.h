#pragma once
// Creates an ActiveX control by its ProgID ("Library.Class"). A library file in the program
// folder comes first, so a copied program folder runs without registration: the file is
// loaded, the class's CLSID is looked up by the class name in the library's embedded type
// library, and the object comes from the library's DllGetClassObject. Without such a file
// the registered class is used (CLSIDFromProgID and CoCreateInstance).
#include <unknwn.h>

#include <string>

#include "ComRef.h"

namespace albrix {

// The library file that holds a control library, when it is not the library name + ".ocx".
std::wstring LibraryFileOf(const std::wstring& libraryName);

// A control class of the program itself (the album's "Albrix.DragBox"): created through its
// class object, before any library file or registration is looked at. Kept per thread.
using ClassObjectSource = HRESULT(STDAPICALLTYPE*)(REFCLSID clsid, REFIID iid, void** object);
void AddProgramControl(const std::wstring& progId, const CLSID& clsid, ClassObjectSource source);

// Null when no way gives the control.
ComRef<IUnknown> CreateControl(const std::wstring& progId, const std::wstring& folder);

}  // namespace albrix

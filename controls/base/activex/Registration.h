#pragma once
// Writes and removes the registry entries of a control library: each class's CLSID key
// (server path, ProgID, type library, control flags, toolbox picture, MiscStatus, version),
// its ProgID key, each property page's CLSID key (server path only), and the type library
// embedded in the file.
#include <windows.h>

#include "ControlLibrary.h"

namespace albrix {

HRESULT RegisterLibrary(const ControlLibrary& library);
HRESULT UnregisterLibrary(const ControlLibrary& library);

}  // namespace albrix

#pragma once
// The control library's own module: its handle, its path and the count of live objects
// and locks that decides whether it may be unloaded.
#include <windows.h>

#include <string>

namespace albrix::Module {

HINSTANCE Instance();
std::wstring Path();
void Lock();
void Unlock();
bool InUse();

}  // namespace albrix::Module

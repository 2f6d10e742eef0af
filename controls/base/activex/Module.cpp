#include "Module.h"

#include <atomic>

namespace albrix::Module {

namespace {
// Objects and server locks live across threads, so the count is shared by the process:
// the library may only be unloaded when no thread holds anything of it.
std::atomic<long>& Count() {
  static std::atomic<long> count{0};
  return count;
}
}  // namespace

HINSTANCE Instance() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&Instance), &module);
  return module;
}

std::wstring Path() {
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(Instance(), path, MAX_PATH);
  return std::wstring(path, n);
}

void Lock() { ++Count(); }
void Unlock() { --Count(); }
bool InUse() { return Count() != 0; }

}  // namespace albrix::Module

#pragma once
// Points one import of a loaded module at another function while it lives: a test stands in
// for a system function as the platform is allowed to behave, where this platform is kinder.
#include <windows.h>

#include <cstring>

namespace albrix::test {

class ImportPatch {
 public:
  ImportPatch(HMODULE module, const char* library, const char* function, void* replacement) {
    HMODULE system = GetModuleHandleA(library);
    void* original = system ? reinterpret_cast<void*>(GetProcAddress(system, function)) : nullptr;
    if (!module || !original) return;
    auto* base = reinterpret_cast<BYTE*>(module);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!imports.VirtualAddress) return;
    for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); d->Name; ++d) {
      if (_stricmp(reinterpret_cast<const char*>(base + d->Name), library) != 0) continue;
      for (auto* slot = reinterpret_cast<void**>(base + d->FirstThunk); *slot; ++slot)
        if (*slot == original && Write(slot, replacement)) {
          slot_ = slot;
          original_ = original;
          return;
        }
    }
  }
  ImportPatch(const ImportPatch&) = delete;
  ImportPatch& operator=(const ImportPatch&) = delete;
  ~ImportPatch() {
    if (slot_) Write(slot_, original_);
  }

  bool Patched() const { return slot_ != nullptr; }

 private:
  static bool Write(void** slot, void* value) {
    DWORD protection = 0;
    if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection)) return false;
    *slot = value;
    VirtualProtect(slot, sizeof *slot, protection, &protection);
    return true;
  }

  void** slot_ = nullptr;
  void* original_ = nullptr;
};

}  // namespace albrix::test

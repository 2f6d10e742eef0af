#pragma once
// How many GDI objects and windows the calling process holds, to find leaks.
// GetGuiResources answers on Windows; under Wine it is not implemented, so the GDI count
// comes from Wine's per-process GDI handle table (its address is in the PEB, where
// Windows keeps its own table; Wine's entries are 24 bytes with the object type at byte
// 14) and the USER count from the windows of the calling thread.
#include <windows.h>
#include <winternl.h>

#include <cstdint>

namespace albrix::test {

struct GuiObjectCount {
  DWORD gdi = 0;
  DWORD user = 0;

  static GuiObjectCount Now() {
    GuiObjectCount count;
    SetLastError(0);
    count.gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (GetLastError() != ERROR_CALL_NOT_IMPLEMENTED) {
      count.user = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
      return count;
    }
    count.gdi = WineGdiObjects();
    count.user = ThreadWindows();
    return count;
  }

  bool operator==(const GuiObjectCount& other) const { return gdi == other.gdi && user == other.user; }

 private:
  // Asked of the system rather than read through the fs segment, which the compiler's
  // bounds checking cannot see into.
  static const void* ProcessEnvironmentBlock() {
    using Query = LONG(WINAPI*)(HANDLE, PROCESSINFOCLASS, void*, ULONG, ULONG*);
    const auto query = reinterpret_cast<Query>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    PROCESS_BASIC_INFORMATION info{};
    if (!query || query(GetCurrentProcess(), ProcessBasicInformation, &info, sizeof info, nullptr) != 0) return nullptr;
    return info.PebBaseAddress;
  }

  static DWORD WineGdiObjects() {
    constexpr std::size_t kEntries = 0x10000, kEntrySize = 24, kTypeOffset = 14;
    auto* peb = reinterpret_cast<const std::uint8_t*>(ProcessEnvironmentBlock());
    if (!peb) return 0;
    auto* table = *reinterpret_cast<const std::uint8_t* const*>(peb + 0x94);  // GdiSharedHandleTable
    DWORD n = 0;
    for (std::size_t i = 0; table && i < kEntries; ++i) n += table[i * kEntrySize + kTypeOffset] != 0;
    return n;
  }

  static BOOL CALLBACK CountWindow(HWND window, LPARAM count) {
    ++*reinterpret_cast<DWORD*>(count);
    EnumChildWindows(window, CountChild, count);
    return TRUE;
  }
  static BOOL CALLBACK CountChild(HWND, LPARAM count) {
    ++*reinterpret_cast<DWORD*>(count);
    return TRUE;
  }
  static DWORD ThreadWindows() {
    DWORD n = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&n));
    return n;
  }
};

}  // namespace albrix::test

// The base's per-thread module data inside a library that is unloaded while its thread runs
// on (as COM unloads unused control libraries).
#include <windows.h>

#include <gtest/gtest.h>

namespace albrix {
namespace {

DWORD WINAPI LoadUseAndUnload(void*) {
  const HMODULE library = LoadLibraryA("controlbase_probe.dll");
  if (!library) return 1;
  const auto use = reinterpret_cast<void(WINAPI*)()>(
      reinterpret_cast<void*>(GetProcAddress(library, "UseModuleData")));
  if (use) use();
  FreeLibrary(library);
  return use ? 0 : 2;
}

TEST(ModuleDataTest, LibraryUnloadedBeforeItsThreadEndsLetsTheThreadEnd) {
  const HANDLE thread = CreateThread(nullptr, 0, LoadUseAndUnload, nullptr, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  const DWORD waited = WaitForSingleObject(thread, 10000);
  if (waited != WAIT_OBJECT_0) TerminateThread(thread, 3);
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  CloseHandle(thread);
  EXPECT_EQ(waited, WAIT_OBJECT_0) << "the thread hung at its end";
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(GetModuleHandleA("controlbase_probe.dll"), nullptr) << "something pins the library";
}

}  // namespace
}  // namespace albrix

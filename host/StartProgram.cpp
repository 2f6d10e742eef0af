/*
 * Launches a command line as a new process with the given show state and returns at once without
 * waiting, answering GetLastError when CreateProcessW fails.
 */
#include "StartProgram.h"

#include "Handle.h"

namespace albrix {

DWORD StartProgram(const std::wstring& commandLine, int show) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(show);
  PROCESS_INFORMATION process{};
  std::wstring line = commandLine;  // CreateProcessW may write into it
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return GetLastError();
  // Both handles the call opens are given to Handle objects for the rest of the scope.
  Handle thread(process.hThread), owned(process.hProcess);
  return 0;
}

}  // namespace albrix

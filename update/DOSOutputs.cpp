/*
 * Runs the command with both output streams on one inheritable pipe and reads that pipe until
 * every writer has closed it, turning the ANSI bytes into text piece by piece. It then waits a
 * bounded time for the exit code.
 */
#include "DOSOutputs.h"

#include <windows.h>

#include <string>

#include "AnsiText.h"
#include "Handle.h"

namespace albrix {

std::wstring DOSOutputs::ExecuteCommand(const std::wstring& command) {
  if (!command.empty()) commandLine_ = command;
  // Reset first, so a command that fails to start reports kNoExitCode.
  exitCode_ = kNoExitCode;

  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  Handle readEnd, writeEnd;
  // When the pipe or the process cannot be created, the method returns "" before outputs_ is
  // cleared, so the previous command's output stays.
  if (!CreatePipe(readEnd.put(), writeEnd.put(), &inherit, 0)) return L"";
  // Only the write end belongs to the child.
  SetHandleInformation(readEnd.get(), HANDLE_FLAG_INHERIT, 0);

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  // The child gets no standard input.
  startup.hStdInput = nullptr;
  startup.hStdOutput = writeEnd.get();
  startup.hStdError = writeEnd.get();
  PROCESS_INFORMATION process{};
  std::string line = ToAnsi(commandLine_);
  if (!CreateProcessA(nullptr, line.data(), &inherit, &inherit, TRUE, NORMAL_PRIORITY_CLASS, nullptr,
                      nullptr, &startup, &process)) {
    return L"";
  }
  Handle processHandle(process.hProcess), threadHandle(process.hThread);
  writeEnd.reset();  // else the read below never sees the end of the output
  outputs_.clear();

  // A double-byte character split between two reads is held back and joined to the next.
  std::string pending;
  char buffer[256];
  for (;;) {
    DWORD read = 0;
    const bool ok = ReadFile(readEnd.get(), buffer, sizeof buffer, &read, nullptr);
    if (ok) pending.append(buffer, read);
    // While reads succeed, trailing bytes of an incomplete character wait in `pending`. The
    // failing read that ends the loop flushes whatever is left and raises one last chunk, which is
    // usually "".
    const size_t whole = ok ? AnsiWholeCharsLength(pending) : pending.size();
    const std::wstring chunk = FromAnsi(std::string_view(pending).substr(0, whole));
    pending.erase(0, whole);
    outputs_ += chunk;
    if (ReceiveOutputs) ReceiveOutputs(chunk);
    if (!ok) break;
  }
  // The exit code is read only when the process ends within exitWait_.
  if (WaitForSingleObject(processHandle.get(), exitWait_) == WAIT_OBJECT_0) {
    DWORD code = kNoExitCode;
    if (GetExitCodeProcess(processHandle.get(), &code)) exitCode_ = code;
  }
  return outputs_;
}

}  // namespace albrix

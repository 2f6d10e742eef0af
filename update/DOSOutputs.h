#pragma once
// Runs a console command line in a hidden window and collects what it writes to standard
// output and standard error; the updater runs the archive tool through it.
#include <windows.h>

#include <functional>
#include <string>

namespace albrix {

class DOSOutputs {
 public:
  // What ExitCode answers when the last command did not start, or still ran when the wait
  // for it after its output ended was over.
  static constexpr DWORD kNoExitCode = STILL_ACTIVE;

  // `exitWait`: how long, in milliseconds, to wait for the process once its output has ended
  // (a child that inherited the output may end it later than the command itself).
  explicit DOSOutputs(DWORD exitWait = 10000) : exitWait_(exitWait) {}

  // Raised with each piece of output as it is read, and once more with "" when it ends.
  std::function<void(const std::wstring& chunk)> ReceiveOutputs;

  const std::wstring& CommandLine() const { return commandLine_; }
  void CommandLine(const std::wstring& value) { commandLine_ = value; }
  const std::wstring& Outputs() const { return outputs_; }
  // The exit code of the last command, read once its output had ended.
  DWORD ExitCode() const { return exitCode_; }

  // Runs `command` (or the stored CommandLine when it is empty) and returns once every
  // writer of its output has closed it; "" when it cannot be started.
  std::wstring ExecuteCommand(const std::wstring& command);

 private:
  std::wstring commandLine_;
  std::wstring outputs_;
  DWORD exitWait_;
  DWORD exitCode_ = kNoExitCode;
};

}  // namespace albrix

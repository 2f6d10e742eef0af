#pragma once
// Runs a console command line in a hidden window and collects what it writes to standard
// output and standard error; the updater runs the archive tool through it.
#include <functional>
#include <string>

namespace albrix {

class DOSOutputs {
 public:
  // Raised with each piece of output as it is read, and once more with "" when it ends.
  std::function<void(const std::wstring& chunk)> ReceiveOutputs;

  const std::wstring& CommandLine() const { return commandLine_; }
  void CommandLine(const std::wstring& value) { commandLine_ = value; }
  const std::wstring& Outputs() const { return outputs_; }

  // Runs `command` (or the stored CommandLine when it is empty) and returns once every
  // writer of its output has closed it; "" when it cannot be started.
  std::wstring ExecuteCommand(const std::wstring& command);

 private:
  std::wstring commandLine_;
  std::wstring outputs_;
};

}  // namespace albrix

#pragma once
// The archive tool's command line:
//   unpack x [-o+|-o-] <archive> [<target folder>]
// -o+ overwrites existing files, -o- (the default) keeps them; the target folder defaults to
// the current one. Double quotes group a path with blanks; a path without them may still hold
// blanks when the archive path is an existing file, as callers that paste paths together
// (program folder + "update\" + name) produce.
#include <functional>
#include <string>

namespace albrix {

struct UnpackCommand {
  bool overwrite = false;
  std::wstring archive;
  std::wstring target;

  // Reads the whole command line, program name first; throws UnpackError with the usage
  // when it cannot be understood. `isFile` says whether a path names an existing file.
  static UnpackCommand Parse(const std::wstring& commandLine, const std::function<bool(const std::wstring&)>& isFile);
};

}  // namespace albrix

#pragma once
#include <functional>
#include <string>

#include "UnpackCommand.h"

namespace albrix {

// Extracts every entry of the command's ZIP archive below its target folder, creating the
// folders it needs, and reports one line per file. The whole archive is checked first, so a
// damaged archive or one with an entry that points outside the target writes nothing.
// Throws UnpackError.
void Unpack(const UnpackCommand& command, const std::function<void(const std::wstring& line)>& report);

}  // namespace albrix

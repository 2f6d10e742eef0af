#pragma once
#include <optional>
#include <string>

namespace albrix {

// The path below the target folder that an archive entry's name stands for, with "\"
// between its parts and without a trailing one; nothing when the name would reach outside
// the target folder (absolute paths, drive letters, "..") or name a device.
std::optional<std::wstring> EntryPath(const std::wstring& entryName);

}  // namespace albrix

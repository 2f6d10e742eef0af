#pragma once
// Whole folders at once: what they hold, making them, removing them.
#include <string>
#include <vector>

namespace albrix {

// The files below `folder` (which ends with "\"), as paths relative to it, folders first
// visited in the order the platform lists them; empty when the folder is missing.
std::vector<std::wstring> FilesBelow(const std::wstring& folder);

// Removes `folder` with everything in it (read-only files too); true when it is gone.
bool RemoveTree(const std::wstring& folder);
// RemoveTree, tried again for half a second while the folder resists: another program looking
// into it (a file manager, a scanner, a process that has only just ended) holds it a moment.
bool RemoveTreePatiently(const std::wstring& folder);

// Creates every missing folder of `folder` (which ends with "\") and answers those it made,
// outermost first; false when the folder is not there afterwards.
bool CreateFolders(const std::wstring& folder, std::vector<std::wstring>* made = nullptr);

// Writes what the system still holds of the file's contents to the disk; true once they are there.
bool FlushToDisk(const std::wstring& file);

bool IsFolder(const std::wstring& path);
bool Exists(const std::wstring& path);

}  // namespace albrix

#pragma once
// The program's folders and the stored catalogue files: a stored file is its database
// rearranged into eight equal blocks and a short tail (the database's last L mod 8 bytes
// first, then its blocks 7, 6, ..., 0); UnpackDataFile puts it back in order.
#include <string>

namespace albrix {

// The running program's folder with exactly one trailing backslash.
std::wstring GetAppPath();
// GetAppPath() + "data\".
std::wstring GetDataPath();
// The platform's temporary folder, with its trailing backslash.
std::wstring GetTempDir();
// Creates a new empty file of a unique name starting with `prefix` in `folder` and returns
// its path; "" when it cannot.
std::wstring GetTempFile(const std::wstring& folder, const std::wstring& prefix);

// Restores a stored file into a new "ALX" temporary file and returns that file's path; the
// caller owns the file. Copies through one bounded buffer. A file shorter than 8 bytes comes
// back unchanged. DataError when the stored file is larger than the data layer opens, cannot
// be read, memory runs out or the copy cannot be written; no temporary file is left behind then.
std::wstring UnpackDataFile(const std::wstring& storedPath);

}  // namespace albrix

/*
 * Walks, creates, removes and flushes folders and files through the Win32 file calls. EachEntry is
 * the one listing routine: CollectFiles recurses through it to build relative paths for
 * FilesBelow, and RemoveTree recurses through it to empty a folder before removing it.
 * RemoveTreePatiently repeats RemoveTree with pauses, and CreateFolders builds a path one
 * separator at a time.
 */
#include "FileTree.h"

#include <windows.h>

#include "Handle.h"

namespace albrix {
namespace {

// Calls `visit` with each entry of `folder` (ending with "\") but "." and "..".
template <class Visit>
void EachEntry(const std::wstring& folder, Visit visit) {
  WIN32_FIND_DATAW found;
  // Appending "*" lists everything inside the folder, so `folder` must end with "\"; a missing or
  // unreadable folder gives no entries at all.
  HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") visit(name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

// `relative` grows by one folder name and "\" per level, so a file two levels down comes out as
// "a\b\f.txt", never as a full path.
void CollectFiles(const std::wstring& root, const std::wstring& relative, std::vector<std::wstring>& files) {
  EachEntry(root + relative, [&](const std::wstring& name, bool folder) {
    if (folder) {
      CollectFiles(root, relative + name + L"\\", files);
    } else {
      files.push_back(relative + name);
    }
  });
}

}  // namespace

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<std::wstring> FilesBelow(const std::wstring& folder) {
  std::vector<std::wstring> files;
  CollectFiles(folder, L"", files);
  return files;
}

bool RemoveTree(const std::wstring& folder) {
  std::wstring path = folder;
  if (!path.empty() && path.back() == L'\\') path.pop_back();
  // A path that is a file answers false; one that is absent counts as already removed.
  if (!IsFolder(path)) return !Exists(path);
  EachEntry(path + L"\\", [&](const std::wstring& name, bool isFolder) {
    const std::wstring entry = path + L"\\" + name;
    if (isFolder) {
      RemoveTree(entry);
    } else {
      // Clearing the read-only flag first lets DeleteFileW remove read-only files too.
      SetFileAttributesW(entry.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(entry.c_str());
    }
  });
  // Failures inside are not checked one by one: the final Exists alone decides the answer.
  RemoveDirectoryW(path.c_str());
  return !Exists(path);
}

bool RemoveTreePatiently(const std::wstring& folder) {
  constexpr int kAttempts = 5;
  constexpr DWORD kPause = 100;  // milliseconds between attempts
  // With five attempts and a 100 ms pause between them, a folder that never goes costs four
  // pauses, about 400 ms, before false.
  for (int attempt = 1; !RemoveTree(folder); ++attempt) {
    if (attempt == kAttempts) return false;
    Sleep(kPause);
  }
  return true;
}

bool FlushToDisk(const std::wstring& file) {
  // Only a handle that may write flushes; a read-only file is writable for that moment.
  const DWORD attributes = GetFileAttributesW(file.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  const bool readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  if (readOnly) SetFileAttributesW(file.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  Handle handle(CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  const bool flushed = handle && FlushFileBuffers(handle.get());
  handle.reset();
  if (readOnly) SetFileAttributesW(file.c_str(), attributes);
  return flushed;
}

bool CreateFolders(const std::wstring& folder, std::vector<std::wstring>* made) {
  // Past a drive ("C:\") or a share ("\\server\share\"): those are never made here.
  size_t start = 0;
  // For "\\srv\sh\a\" the start lands on the "\" after "sh", so the first folder tried is
  // "\\srv\sh\a"; for "C:\a\b\" it is 2, giving "C:\a" and then "C:\a\b".
  if (folder.compare(0, 2, L"\\\\") == 0) {
    start = folder.find(L'\\', folder.find(L'\\', 2) + 1);
  } else if (folder.size() > 1 && folder[1] == L':') {
    start = 2;
  }
  for (size_t end = folder.find(L'\\', start + 1); end != std::wstring::npos; end = folder.find(L'\\', end + 1)) {
    const std::wstring step = folder.substr(0, end);
    if (IsFolder(step)) continue;
    // Only a folder made by this call is reported, in the order the loop reaches it, which is
    // outermost first; a name after the last "\" is never created.
    if (CreateDirectoryW(step.c_str(), nullptr) && made) made->push_back(step + L"\\");
  }
  return IsFolder(folder);
}

}  // namespace albrix

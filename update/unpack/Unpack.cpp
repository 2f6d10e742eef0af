/*
 * Extracts a ZIP archive in three passes over one entry list. First every name is turned into a
 * path below the target, and one bad name refuses the whole archive. Then every file entry is read
 * through and its data dropped, so a failed check throws before anything exists on disk. Only
 * after that is the target created and each entry written. `paths` is filled in entry order and
 * indexed alongside `entries`.
 */
#include "Unpack.h"

#include <windows.h>

#include <vector>

#include "Handle.h"
#include "PlatformError.h"
#include "RelativePath.h"
#include "UnpackError.h"
#include "ZipArchive.h"

namespace albrix {
namespace {

[[noreturn]] void CannotWrite(const std::wstring& path) {
  // Reads the last platform error, so it has to be thrown right after the call that failed, before
  // another call replaces that error.
  throw UnpackError(L"cannot write " + path + L": " + PlatformError::Last().Description());
}

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// `folder` ends with "\"; every folder on the way is created.
void CreateFolders(const std::wstring& folder) {
  // For "C:\app\data\" this creates "C:", "C:\app" and "C:\app\data" in turn; failures on folders
  // that already exist are ignored, and only the final check decides.
  for (size_t end = folder.find(L'\\'); end != std::wstring::npos; end = folder.find(L'\\', end + 1)) {
    CreateDirectoryW(folder.substr(0, end).c_str(), nullptr);
  }
  if (!IsFolder(folder)) CannotWrite(folder);
}

std::wstring FullFolder(const std::wstring& folder) {
  const std::wstring relative = folder.empty() ? L"." : folder;
  // The first call returns the size including the terminator and the second the length without it,
  // so the resize drops the terminator; an empty folder stands for the current one.
  std::wstring full(GetFullPathNameW(relative.c_str(), 0, nullptr, nullptr), L'\0');
  full.resize(GetFullPathNameW(relative.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr));
  if (full.empty() || full.back() != L'\\') full += L'\\';
  return full;
}

void WriteEntry(ZipArchive& archive, const ZipArchive::Entry& entry, const std::wstring& file) {
  SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);  // read-only files are replaced too
  Handle out(CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!out) CannotWrite(file);
  archive.Read(entry, [&](const char* bytes, size_t size) {
    DWORD written = 0;
    if (!WriteFile(out.get(), bytes, static_cast<DWORD>(size), &written, nullptr) || written != size) {
      CannotWrite(file);
    }
  });
  FILETIME local, stamp;
  // The DOS stamp holds the date in its high word and the local time in its low word; it is made
  // UTC before it becomes the last write time, and a stamp that cannot be converted leaves the
  // time of writing.
  if (DosDateTimeToFileTime(HIWORD(entry.dosDate), LOWORD(entry.dosDate), &local) &&
      LocalFileTimeToFileTime(&local, &stamp)) {
    SetFileTime(out.get(), nullptr, nullptr, &stamp);
  }
}

}  // namespace

void Unpack(const UnpackCommand& command, const std::function<void(const std::wstring& line)>& report) {
  ZipArchive archive(command.archive);
  const auto& entries = archive.Entries();
  std::vector<std::wstring> paths;
  for (const auto& entry : entries) {
    // An entry names a place below the target folder, never the folder itself.
    const auto path = RelativePath(entry.name);
    if (!path || path->empty()) {
      throw UnpackError(L"the archive " + command.archive + L" holds the entry \"" + entry.name +
                        L"\", which points outside the target folder or is no valid file name; nothing was unpacked");
    }
    paths.push_back(*path);
  }
  for (const auto& entry : entries) {
    if (!entry.folder) archive.Read(entry, [](const char*, size_t) {});
  }

  const std::wstring target = FullFolder(command.target);
  CreateFolders(target);
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::wstring file = target + paths[i];
    if (entries[i].folder) {
      CreateFolders(file + L'\\');
      continue;
    }
    // For target "C:\t\" and path "data\cat.db" this yields "C:\t\data\".
    CreateFolders(file.substr(0, file.rfind(L'\\') + 1));
    // With overwrite off, anything already at that path, file or folder, is kept.
    if (!command.overwrite && GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES) {
      report(L"Kept " + paths[i]);
      continue;
    }
    WriteEntry(archive, entries[i], file);
    report(L"Unpacked " + paths[i]);
  }
}

}  // namespace albrix

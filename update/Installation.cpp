#include "Installation.h"

#include <windows.h>

#include "FileTree.h"

namespace albrix {
namespace {

// A folder below `parent` that does not exist yet, with a trailing "\".
std::wstring FreshFolder(const std::wstring& parent, const std::wstring& base) {
  std::wstring folder = parent + base + L"\\";
  for (int n = 2; Exists(folder); ++n) folder = parent + base + std::to_wstring(n) + L"\\";
  return folder;
}

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

}  // namespace

Installation::Installation(std::wstring programFolder, std::wstring workFolder)
    : programFolder_(std::move(programFolder)), workFolder_(std::move(workFolder)) {}

Installation::~Installation() { Undo(); }

bool Installation::StaysInside(const std::wstring& target) {
  if (target.empty()) return true;
  if (IsSeparator(target[0]) || target.find(L':') != std::wstring::npos) return false;
  size_t start = 0;
  while (start <= target.size()) {
    size_t end = start;
    while (end < target.size() && !IsSeparator(target[end])) ++end;
    if (target.compare(start, end - start, L"..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

void Installation::Add(const std::wstring& source, const std::wstring& target, const std::wstring& item) {
  files_.push_back({source, target, item});
}

void Installation::AddFolder(const std::wstring& folder, const std::wstring& targetFolder, const std::wstring& item) {
  std::wstring prefix = targetFolder;
  if (!prefix.empty() && !IsSeparator(prefix.back())) prefix += L'\\';
  for (const std::wstring& file : FilesBelow(folder)) Add(folder + file, prefix + file, item);
}

bool Installation::Commit() {
  failedItem_.clear();
  if (backupFolder_.empty()) backupFolder_ = FreshFolder(workFolder_, L"backup");
  for (const File& file : files_) {
    if (!Place(file)) {
      failedItem_ = file.item;
      Undo();
      return false;
    }
  }
  return true;
}

bool Installation::Place(const File& file) {
  if (!StaysInside(file.target)) return false;
  Done step;
  step.target = programFolder_ + file.target;
  const size_t folderEnd = step.target.find_last_of(L"\\/");
  if (!CreateFolders(step.target.substr(0, folderEnd + 1), &step.madeFolders)) {
    done_.push_back(std::move(step));  // the folders made on the way go again
    return false;
  }
  if (Exists(step.target)) {
    if (!CreateFolders(backupFolder_)) {
      done_.push_back(std::move(step));
      return false;
    }
    const std::wstring backup = backupFolder_ + std::to_wstring(done_.size());
    if (!MoveFileExW(step.target.c_str(), backup.c_str(), 0)) {
      done_.push_back(std::move(step));
      return false;
    }
    step.backup = backup;
  }
  step.cleared = true;
  // From here the target is ours: a copy that breaks off leaves nothing once undone.
  const bool copied = CopyFileW(file.source.c_str(), step.target.c_str(), TRUE) != FALSE;
  done_.push_back(std::move(step));
  return copied;
}

void Installation::Undo() {
  while (!done_.empty()) {
    const Done& step = done_.back();
    if (step.cleared) {
      SetFileAttributesW(step.target.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(step.target.c_str());
    }
    if (!step.backup.empty()) MoveFileExW(step.backup.c_str(), step.target.c_str(), MOVEFILE_REPLACE_EXISTING);
    for (auto folder = step.madeFolders.rbegin(); folder != step.madeFolders.rend(); ++folder)
      RemoveDirectoryW(folder->c_str());
    done_.pop_back();
  }
  if (!backupFolder_.empty()) RemoveTree(backupFolder_);
}

void Installation::Finish() {
  done_.clear();
  if (!backupFolder_.empty()) RemoveTree(backupFolder_);
}

}  // namespace albrix

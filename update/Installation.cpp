#include "Installation.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <set>

#include "FileTree.h"
#include "RelativePath.h"
#include "WorkFolder.h"

namespace albrix {
namespace {

// For the tests of an installation cut short: when set to a number, the process ends as a
// power cut would end it, once that many files are in place.
const wchar_t kStopVariable[] = L"ALBRIX_INSTALL_STOP_AFTER";

// A folder below `parent` that does not exist yet, with a trailing "\".
std::wstring FreshFolder(const std::wstring& parent, const std::wstring& base) {
  std::wstring folder = parent + base + L"\\";
  for (int n = 2; Exists(folder); ++n) folder = parent + base + std::to_wstring(n) + L"\\";
  return folder;
}

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

// The folders of a relative path, outermost first, without their trailing "\".
std::vector<std::wstring> FoldersOf(const std::wstring& target) {
  std::vector<std::wstring> folders;
  for (size_t end = target.find(L'\\'); end != std::wstring::npos; end = target.find(L'\\', end + 1))
    folders.push_back(target.substr(0, end));
  return folders;
}

void StopHereIfAsked(size_t placed) {
  wchar_t value[16];
  const DWORD length = GetEnvironmentVariableW(kStopVariable, value, ARRAYSIZE(value));
  if (length > 0 && length < ARRAYSIZE(value) && std::to_wstring(placed) == value) TerminateProcess(GetCurrentProcess(), 3);
}

}  // namespace

Installation::Installation(std::wstring programFolder, std::wstring workFolder)
    : programFolder_(std::move(programFolder)),
      workFolder_(std::move(workFolder)),
      journal_(workFolder_ + workfolder::kJournalFile) {}

Installation::~Installation() { Undo(); }

bool Installation::StaysInside(const std::wstring& target) { return RelativePath(target).has_value(); }

void Installation::Add(const std::wstring& source, const std::wstring& target, const std::wstring& item) {
  std::wstring place = target;
  std::replace(place.begin(), place.end(), L'/', L'\\');
  files_.push_back({source, place, item});
}

void Installation::AddFolder(const std::wstring& folder, const std::wstring& targetFolder, const std::wstring& item) {
  std::wstring prefix = targetFolder;
  if (!prefix.empty() && !IsSeparator(prefix.back())) prefix += L'\\';
  for (const std::wstring& file : FilesBelow(folder)) Add(folder + file, prefix + file, item);
}

bool Installation::Commit() {
  failedItem_.clear();
  notRestored_.clear();
  if (!TargetsFit()) return false;
  if (files_.empty()) return true;
  if (backupFolder_.empty()) backupFolder_ = FreshFolder(workFolder_, workfolder::kBackupFolder);
  if (!CreateFolders(workFolder_) || !journal_.Begin(backupFolder_.substr(workFolder_.size()))) {
    // Another installation's journal waits to be resumed, or none can be written.
    failedItem_ = files_.front().item;
    return false;
  }
  journaled_ = true;
  for (const File& file : files_) {
    if (!Place(file)) {
      failedItem_ = file.item;
      Undo();
      return false;
    }
    StopHereIfAsked(done_.size());
  }
  return true;
}

bool Installation::TargetsFit() {
  std::set<std::wstring> files, folders;  // planned, in lower case
  for (const File& file : files_) {
    failedItem_ = file.item;
    if (file.target.empty() || IsSeparator(file.target.back()) || !StaysInside(file.target)) return false;
    if (IsFolder(programFolder_ + file.target)) return false;
    for (const std::wstring& folder : FoldersOf(file.target)) {
      const std::wstring path = programFolder_ + folder;
      if ((Exists(path) && !IsFolder(path)) || files.count(Lower(folder))) return false;
      folders.insert(Lower(folder));
    }
    if (folders.count(Lower(file.target))) return false;
    files.insert(Lower(file.target));
  }
  failedItem_.clear();
  return true;
}

bool Installation::Place(const File& file) {
  Done step;
  step.target = programFolder_ + file.target;
  InstallationJournal::Step record;
  record.target = file.target;
  for (const std::wstring& folder : FoldersOf(file.target)) {
    if (IsFolder(programFolder_ + folder)) continue;
    record.madeFolders.push_back(folder + L"\\");
    step.madeFolders.push_back(programFolder_ + folder + L"\\");
  }
  // A target an earlier step of this installation filled holds nothing to keep.
  const bool ours = std::any_of(done_.begin(), done_.end(), [&](const Done& earlier) {
    return _wcsicmp(earlier.target.c_str(), step.target.c_str()) == 0;
  });
  record.backedUp = !ours && Exists(step.target);
  if (!journal_.Record(record)) return false;
  done_.push_back(step);
  Done& placed = done_.back();
  if (!CreateFolders(step.target.substr(0, step.target.find_last_of(L'\\') + 1))) return false;
  if (record.backedUp) {
    const std::wstring backup = BackupOf(file.target);
    if (!CreateFolders(backup.substr(0, backup.find_last_of(L'\\') + 1))) return false;
    if (!MoveFileExW(step.target.c_str(), backup.c_str(), 0)) return false;
    placed.backup = backup;
  }
  placed.cleared = true;
  // From here the target is ours: a copy that breaks off leaves nothing once undone.
  if (ours) {
    SetFileAttributesW(step.target.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!DeleteFileW(step.target.c_str())) return false;
  }
  return CopyFileW(file.source.c_str(), step.target.c_str(), TRUE) != FALSE;
}

std::wstring Installation::BackupOf(const std::wstring& target) const {
  return backupFolder_.empty() ? std::wstring() : backupFolder_ + target;
}

bool Installation::UndoStep(const Done& step) {
  if (step.cleared) {
    SetFileAttributesW(step.target.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!DeleteFileW(step.target.c_str()) && Exists(step.target)) return false;
  }
  if (!step.backup.empty() && !MoveFileExW(step.backup.c_str(), step.target.c_str(), MOVEFILE_REPLACE_EXISTING))
    return false;
  for (auto folder = step.madeFolders.rbegin(); folder != step.madeFolders.rend(); ++folder)
    RemoveDirectoryW(folder->c_str());
  return true;
}

bool Installation::Undo() {
  while (!done_.empty()) {
    if (!UndoStep(done_.back())) {
      const std::wstring target = done_.back().target.substr(programFolder_.size());
      if (std::find(notRestored_.begin(), notRestored_.end(), target) == notRestored_.end())
        notRestored_.insert(notRestored_.begin(), target);
    }
    done_.pop_back();
  }
  if (!journaled_) return notRestored_.empty();
  journaled_ = false;
  if (!notRestored_.empty()) {
    // The backups and the journal stay: nothing of what could not be put back is lost.
    journal_.Keep();
    return false;
  }
  RemoveTree(backupFolder_);
  journal_.Remove();
  return true;
}

void Installation::Finish() {
  done_.clear();
  if (!journaled_) return;
  journaled_ = false;
  journal_.RecordComplete();
  if (RemoveTree(backupFolder_)) {
    journal_.Remove();
  } else {
    journal_.Keep();
  }
}

Installation::Resumed Installation::Resume() {
  InstallationJournal::Contents contents;
  if (!journal_.Read(contents)) return Resumed::Nothing;
  journaled_ = true;
  // A journal names its backup folder before any step: without one there is nothing to find.
  const bool named = !contents.backupFolder.empty() && StaysInside(contents.backupFolder);
  backupFolder_ = named ? workFolder_ + contents.backupFolder : std::wstring();
  if (contents.complete) {
    Finish();
    return Resumed::Completed;
  }
  if (contents.steps.empty()) {
    // Cut short before its first step: nothing was touched.
    Undo();
    return Resumed::Nothing;
  }
  for (const InstallationJournal::Step& record : contents.steps) {
    if (record.target.empty() || !StaysInside(record.target)) continue;
    Done step;
    step.target = programFolder_ + record.target;
    // A target whose backup is not there was never moved aside: it is still the original.
    if (record.backedUp && Exists(BackupOf(record.target))) step.backup = BackupOf(record.target);
    step.cleared = !record.backedUp || !step.backup.empty();
    for (const std::wstring& folder : record.madeFolders)
      if (StaysInside(folder)) step.madeFolders.push_back(programFolder_ + folder);
    done_.push_back(std::move(step));
  }
  return Undo() ? Resumed::Restored : Resumed::NotRestored;
}

}  // namespace albrix

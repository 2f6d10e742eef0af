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
// The same for an undo, once that many of its changes (a file moved aside, deleted or put
// back, a folder removed) are done.
const wchar_t kUndoStopVariable[] = L"ALBRIX_UNDO_STOP_AFTER";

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

void StopHereIfAsked(const wchar_t* variable, size_t done) {
  wchar_t value[16];
  const DWORD length = GetEnvironmentVariableW(variable, value, ARRAYSIZE(value));
  if (length > 0 && length < ARRAYSIZE(value) && std::to_wstring(done) == value) TerminateProcess(GetCurrentProcess(), 3);
}

// The first part of a relative path, in lower case.
std::wstring FirstPart(const std::wstring& target) { return Lower(target.substr(0, target.find(L'\\'))); }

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
  notRemoved_.clear();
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
    StopHereIfAsked(kStopVariable, done_.size());
  }
  return true;
}

bool Installation::TargetsFit() {
  std::set<std::wstring> files, folders;  // planned, in lower case
  for (const File& file : files_) {
    failedItem_ = file.item;
    if (file.target.empty() || IsSeparator(file.target.back()) || !StaysInside(file.target)) return false;
    if (workfolder::Holds(file.target)) return false;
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
  step.repeat = std::any_of(done_.begin(), done_.end(), [&](const Done& earlier) {
    return _wcsicmp(earlier.target.c_str(), step.target.c_str()) == 0;
  });
  record.backedUp = !step.repeat && Exists(step.target);
  if (record.backedUp) step.backup = BackupOf(file.target);
  if (!journal_.Record(record)) return false;
  done_.push_back(step);
  if (!CreateFolders(step.target.substr(0, step.target.find_last_of(L'\\') + 1))) return false;
  if (record.backedUp) {
    if (!CreateFolders(step.backup.substr(0, step.backup.find_last_of(L'\\') + 1))) return false;
    if (!MoveFileExW(step.target.c_str(), step.backup.c_str(), MOVEFILE_WRITE_THROUGH)) return false;
  }
  // From here the target is ours: a copy that breaks off leaves nothing once undone.
  if (step.repeat) {
    SetFileAttributesW(step.target.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!DeleteFileW(step.target.c_str())) return false;
  }
  return CopyFileW(file.source.c_str(), step.target.c_str(), TRUE) && FlushToDisk(step.target);
}

std::wstring Installation::BackupOf(const std::wstring& target) const {
  return backupFolder_.empty() ? std::wstring() : backupFolder_ + target;
}

bool Installation::NeedsUndo(const Done& step) const {
  if (step.repeat) return false;
  // A backup that is gone was never made or is back in place: the target holds the original.
  return Exists(step.backup.empty() ? step.target : step.backup);
}

bool Installation::UndoStep(const Done& step) {
  if (NeedsUndo(step)) {
    if (!MoveAside(step.target)) return false;
    if (!step.backup.empty()) {
      if (!MoveFileExW(step.backup.c_str(), step.target.c_str(), MOVEFILE_WRITE_THROUGH)) return false;
      StopHereIfAsked(kUndoStopVariable, ++undoChanges_);
    }
  }
  for (auto folder = step.madeFolders.rbegin(); folder != step.madeFolders.rend(); ++folder)
    if (RemoveDirectoryW(folder->c_str())) StopHereIfAsked(kUndoStopVariable, ++undoChanges_);
  return true;
}

bool Installation::MoveAside(const std::wstring& target) {
  if (!Exists(target)) return true;
  // No step places a folder: one standing there now is someone else's.
  if (IsFolder(target)) return false;
  if (asideFolder_.empty()) {
    // A folder of its own, where no target's original is kept.
    std::set<std::wstring> taken;
    for (const Done& step : done_) taken.insert(FirstPart(step.target.substr(programFolder_.size())));
    std::wstring name = L"removed";
    for (int n = 2; taken.count(name) || Exists(backupFolder_ + name); ++n) name = L"removed" + std::to_wstring(n);
    asideFolder_ = backupFolder_ + name + L"\\";
  }
  if (!CreateFolders(asideFolder_)) return false;
  std::wstring aside;
  do aside = asideFolder_ + std::to_wstring(++asides_);
  while (Exists(aside));
  if (!MoveFileExW(target.c_str(), aside.c_str(), MOVEFILE_WRITE_THROUGH)) return false;
  StopHereIfAsked(kUndoStopVariable, ++undoChanges_);
  // A file still in use goes with the backup folder later.
  SetFileAttributesW(aside.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (DeleteFileW(aside.c_str())) StopHereIfAsked(kUndoStopVariable, ++undoChanges_);
  return true;
}

bool Installation::Undo() {
  while (!done_.empty()) {
    const Done& step = done_.back();
    if (!UndoStep(step)) {
      std::vector<std::wstring>& left = step.backup.empty() ? notRemoved_ : notRestored_;
      const std::wstring target = step.target.substr(programFolder_.size());
      if (std::find(left.begin(), left.end(), target) == left.end()) left.insert(left.begin(), target);
    }
    done_.pop_back();
  }
  if (!journaled_) return notRestored_.empty() && notRemoved_.empty();
  journaled_ = false;
  if (!notRestored_.empty() || !notRemoved_.empty()) {
    // The backups and the journal stay: nothing of what could not be put back is lost.
    journal_.Keep();
    return false;
  }
  // Every original is back: the backup folder holds only files of the installation's own.
  RemoveBackups();
  return true;
}

// Backups that resist go at the next start, which finds the journal again.
void Installation::RemoveBackups() {
  if (RemoveTreePatiently(backupFolder_))
    journal_.Remove();
  else
    journal_.Keep();
}

bool Installation::Finish() {
  done_.clear();
  if (!journaled_) return true;
  journaled_ = false;
  if (!journal_.RecordComplete()) {
    // Without the record no later start can tell this installation from one cut short: it
    // puts every original back, from backups that all stay for it.
    journal_.Keep();
    return false;
  }
  RemoveBackups();
  return true;
}

bool Installation::Checked(const InstallationJournal::Contents& contents) {
  if (contents.damaged) return false;
  // Cut short while its first line was written: it names nothing.
  if (contents.backupFolder.empty()) return contents.steps.empty() && !contents.complete;
  if (!IsSeparator(contents.backupFolder.back()) || !StaysInside(contents.backupFolder)) return false;
  for (const InstallationJournal::Step& step : contents.steps) {
    if (step.target.empty() || IsSeparator(step.target.back()) || !StaysInside(step.target)) return false;
    for (const std::wstring& folder : step.madeFolders)
      if (!StaysInside(folder)) return false;
  }
  return true;
}

Installation::Resumed Installation::Resume(const std::function<void()>& makeWay) {
  InstallationJournal::Contents contents;
  if (!journal_.Read(contents)) return Resumed::Nothing;
  // Nothing of a journal that fails a check is followed: it and every backup stay.
  if (!Checked(contents)) return Resumed::Damaged;
  journaled_ = true;
  backupFolder_ = contents.backupFolder.empty() ? std::wstring() : workFolder_ + contents.backupFolder;
  if (contents.complete) {
    journaled_ = false;
    RemoveBackups();
    return Resumed::Completed;
  }
  std::set<std::wstring> targets;
  for (const InstallationJournal::Step& record : contents.steps) {
    Done step;
    step.target = programFolder_ + record.target;
    step.repeat = !targets.insert(Lower(record.target)).second;
    if (record.backedUp && !step.repeat) step.backup = BackupOf(record.target);
    for (const std::wstring& folder : record.madeFolders) step.madeFolders.push_back(programFolder_ + folder);
    done_.push_back(std::move(step));
  }
  // Cut short before it changed a file, or after an undo that put every original back: what
  // is left is removed without a word.
  const bool changed = std::any_of(done_.begin(), done_.end(), [&](const Done& step) { return NeedsUndo(step); });
  if (!changed) {
    Undo();
    return Resumed::Nothing;
  }
  if (makeWay) makeWay();
  return Undo() ? Resumed::Restored : Resumed::NotRestored;
}

}  // namespace albrix

#pragma once
// The record of a running installation, kept in the working folder so that an installation
// cut short (power lost, the process killed) can be put back at the next start.
//
// It names the backup folder first, then each step before the step touches anything, and
// finally that everything is in place. Every line is on disk before the next action; a
// line without its end was never finished, and its step never began.
#include <string>
#include <vector>

#include "Handle.h"

namespace albrix {

class InstallationJournal {
 public:
  struct Step {
    // The target existed: it is moved into the backup folder, at the same place below it,
    // before anything is put there. Otherwise what ends up at the target is the
    // installation's own and goes on undo.
    bool backedUp = false;
    std::wstring target;                    // relative to the program folder
    std::vector<std::wstring> madeFolders;  // relative to the program folder, outermost first
  };
  struct Contents {
    std::wstring backupFolder;  // relative to the working folder, ending with "\"
    std::vector<Step> steps;
    bool complete = false;  // every file was in place: only the backups remain to go
    bool damaged = false;   // a whole line is none the journal writes
  };

  // `path` is the journal's file.
  explicit InstallationJournal(std::wstring path) : path_(std::move(path)) {}

  // Starts a journal naming the backup folder; false when one is there already or it cannot
  // be written.
  bool Begin(const std::wstring& backupFolder);
  bool Record(const Step& step);
  bool RecordComplete();
  // Ends the writing and deletes the journal: the installation is over either way.
  void Remove();
  // Ends the writing and keeps the journal for the next start.
  void Keep() { file_.reset(); }

  bool Exists() const;
  const std::wstring& Path() const { return path_; }
  // What the journal holds; false when there is none or it cannot be read.
  bool Read(Contents& contents) const;

 private:
  bool Append(const std::wstring& line);

  std::wstring path_;
  Handle file_;
};

}  // namespace albrix

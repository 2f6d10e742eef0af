#pragma once
// Puts a set of new files into the program folder as one step: all of them or none.
//
// Files are added with their place relative to the program folder. Commit first checks every
// target (inside the program folder, never a folder replaced by a file or a file by a folder)
// before anything is touched, then works through them in order: the folders a target needs
// are made, an existing target is first moved aside into a backup below the working folder,
// at the same place below it (a file that is open without sharing fails here, before
// anything of it is replaced), then the new file is copied in. When any step fails, every
// step done so far is undone in reverse: new files removed, backups moved back, folders that
// were made removed again. After a successful commit the backups are kept until Finish (so a
// later failure of the caller can still Undo everything); an installation that is neither
// finished nor undone when it goes is undone then. Every placed file is on disk before
// Finish records that the installation is complete.
//
// A journal in the working folder follows every step, so that an installation cut short is
// put back (or, when it was complete, its backups removed) by Resume at the next start.
// Undoing a target is decided by what is on disk, never by how far an earlier undo came: a
// target that had an original is put back only while its backup is there, and what stands at
// a target is moved aside (renamed) before the original goes back. So an undo may be cut
// short and run again any number of times, and a file in use that can still be renamed
// never blocks it.
#include <functional>
#include <string>
#include <vector>

#include "InstallationJournal.h"

namespace albrix {

class Installation {
 public:
  // Both folders end with "\"; the working folder holds the journal and the backups, in a
  // folder of this installation's own.
  Installation(std::wstring programFolder, std::wstring workFolder);
  Installation(const Installation&) = delete;
  Installation& operator=(const Installation&) = delete;
  ~Installation();

  // `source` (a full path) goes to `target` (relative to the program folder); `item` names
  // the file the user chose, for the failure report.
  void Add(const std::wstring& source, const std::wstring& target, const std::wstring& item);
  // Every file below `folder` (ending with "\") goes to the same place below `targetFolder`
  // (relative to the program folder; "" for the program folder itself).
  void AddFolder(const std::wstring& folder, const std::wstring& targetFolder, const std::wstring& item);

  // True when every file is in place. Otherwise FailedItem names the item whose file could
  // not be put in place, and everything is as before unless Undo could not put it back
  // (NotRestored and NotRemoved then name what was not).
  bool Commit();
  const std::wstring& FailedItem() const { return failedItem_; }

  // Puts back what Commit changed; true when everything is as before. Otherwise the targets
  // of NotRestored stay as they are, their originals stay in BackupFolder, the new files of
  // NotRemoved stay too, and the journal stays for the next start to try again.
  bool Undo();
  const std::vector<std::wstring>& NotRestored() const { return notRestored_; }
  const std::vector<std::wstring>& NotRemoved() const { return notRemoved_; }
  const std::wstring& JournalFile() const { return journal_.Path(); }
  const std::wstring& BackupFolder() const { return backupFolder_; }
  // Keeps what Commit put in place and deletes the backups. False when the installation
  // could not be recorded as complete: the backups and the journal then stay, and the next
  // start puts every original back.
  bool Finish();

  // What Resume found in the working folder and did.
  enum class Resumed { Nothing, Restored, Completed, NotRestored, Damaged };
  // Finishes what an installation cut short left: puts back every file it changed, or, when
  // it was complete, removes its backups. `makeWay` runs once before the first file is put
  // back, to end what may hold the files. A journal with a line that fails a check is
  // Damaged: it and every backup stay untouched.
  Resumed Resume(const std::function<void()>& makeWay = {});

  // Whether `target` stays below the program folder and names a place there: a relative
  // path whose every part is a file name (RelativePath).
  static bool StaysInside(const std::wstring& target);

 private:
  struct File {
    std::wstring source, target, item;
  };
  struct Done {
    std::wstring target;  // full path
    // Full path of the original's place in the backup folder; empty when the target had no
    // original (whatever stands there is the installation's own).
    std::wstring backup;
    bool repeat = false;  // an earlier step has this target: that step puts it back
    std::vector<std::wstring> madeFolders;
  };
  // Whether every target can take its file without replacing a folder by a file or a file by
  // a folder; false with FailedItem set.
  bool TargetsFit();
  bool Place(const File& file);
  // Whether undoing the step changes a file: its original waits in the backup folder, or a
  // new file stands where there was none.
  bool NeedsUndo(const Done& step) const;
  // Undoes one step; false when its target could not be put back.
  bool UndoStep(const Done& step);
  // Renames what stands at `target` into the backup folder and deletes it there if it can;
  // true when the target's place is free.
  bool MoveAside(const std::wstring& target);
  std::wstring BackupOf(const std::wstring& target) const;
  // Deletes the backup folder and with it the journal; both stay when the folder resists.
  void RemoveBackups();
  // Whether every line of a journal read back names what an installation may write.
  static bool Checked(const InstallationJournal::Contents& contents);

  std::wstring programFolder_;
  std::wstring workFolder_;
  std::wstring backupFolder_;
  InstallationJournal journal_;
  std::vector<File> files_;
  std::vector<Done> done_;
  bool journaled_ = false;  // the journal is this installation's to keep or remove
  std::wstring failedItem_;
  std::vector<std::wstring> notRestored_;  // replaced files, relative to the program folder
  std::vector<std::wstring> notRemoved_;   // new files, relative to the program folder
  std::wstring asideFolder_;  // below the backup folder, chosen at the first move aside
  size_t asides_ = 0;
  size_t undoChanges_ = 0;  // files moved aside, deleted or put back, folders removed
};

}  // namespace albrix

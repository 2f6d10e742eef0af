#pragma once
// Puts a set of new files into the program folder as one step: all of them or none.
//
// Files are added with their place relative to the program folder. Commit then works through
// them in order: the folders a target needs are made, an existing target is first moved aside
// into a backup below the working folder (a file that is open without sharing fails here,
// before anything of it is replaced), then the new file is copied in. When any step fails,
// every step done so far is undone in reverse: new files removed, backups moved back, folders
// that were made removed again. After a successful commit the backups are kept until
// Finish (so a later failure of the caller can still Undo everything); an installation that
// is neither finished nor undone when it goes is undone then.
#include <string>
#include <vector>

namespace albrix {

class Installation {
 public:
  // Both folders end with "\"; the working folder holds the backups, in a folder of this
  // installation's own.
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

  // True when every file is in place. Otherwise everything is as before and FailedItem names
  // the item whose file could not be put in place.
  bool Commit();
  const std::wstring& FailedItem() const { return failedItem_; }

  // Puts back what Commit changed.
  void Undo();
  // Keeps what Commit put in place and deletes the backups.
  void Finish();

  // Whether `target` stays below the program folder: relative, no drive, no share, no "..".
  static bool StaysInside(const std::wstring& target);

 private:
  struct File {
    std::wstring source, target, item;
  };
  struct Done {
    std::wstring target;       // full path
    std::wstring backup;       // full path; empty when there was nothing to move aside
    bool cleared = false;      // the target's place was free (or made free): what is there now is ours
    std::vector<std::wstring> madeFolders;
  };
  bool Place(const File& file);

  std::wstring programFolder_;
  std::wstring workFolder_;
  std::wstring backupFolder_;
  std::vector<File> files_;
  std::vector<Done> done_;
  std::wstring failedItem_;
};

}  // namespace albrix

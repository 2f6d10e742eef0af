/*
 * Lower-cases a name and matches it against the journal file, the stage folder, or "backup"
 * followed only by digits.
 */
#include "WorkFolder.h"

#include <cwctype>

namespace albrix::workfolder {

bool IsOwnEntry(const std::wstring& fileName) {
  std::wstring name = fileName;
  for (wchar_t& c : name) c = static_cast<wchar_t>(std::towlower(c));
  if (name == kJournalFile || name == kStageFolder) return true;
  const std::wstring backup = kBackupFolder;
  // "backup" alone and "Backup12" match; "backup2a" does not.
  return name.compare(0, backup.size(), backup) == 0 &&
         name.find_first_not_of(L"0123456789", backup.size()) == std::wstring::npos;
}

}  // namespace albrix::workfolder

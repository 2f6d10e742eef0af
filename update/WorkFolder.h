#pragma once
// The updater's working folder, "update\" below the program folder: the downloads, each
// under its file name from the version file, and beside them the installation's own entries,
// which no download may take the place of.
#include <string>

namespace albrix::workfolder {

// The installation's journal.
inline constexpr wchar_t kJournalFile[] = L"install.journal";
// The backups of an installation; "backup2", "backup3" ... while the name is taken.
inline constexpr wchar_t kBackupFolder[] = L"backup";
// What is unpacked and prepared for an installation.
inline constexpr wchar_t kStageFolder[] = L"stage";

// Whether a file of this name in the working folder would be one of those entries (names
// are compared as the platform does, case ignored).
bool IsOwnEntry(const std::wstring& fileName);

}  // namespace albrix::workfolder

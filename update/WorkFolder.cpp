#include "WorkFolder.h"

#include <cwctype>

namespace albrix::workfolder {

namespace {

std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

}  // namespace

bool IsOwnEntry(const std::wstring& fileName) {
  const std::wstring name = Lower(fileName);
  if (name == kJournalFile || name == kStageFolder) return true;
  const std::wstring backup = kBackupFolder;
  return name.compare(0, backup.size(), backup) == 0 &&
         name.find_first_not_of(L"0123456789", backup.size()) == std::wstring::npos;
}

bool Holds(const std::wstring& placeInProgramFolder) {
  const std::wstring first = placeInProgramFolder.substr(0, placeInProgramFolder.find_first_of(L"\\/"));
  return Lower(first) == kWorkFolder;
}

}  // namespace albrix::workfolder

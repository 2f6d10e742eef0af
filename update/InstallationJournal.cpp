/*
 * Keeps the installation journal as UTF-8 text, one tab-separated line per event: a "backup" line
 * naming the backup folder, a "file" line for each step with an R or N mark, its target and the
 * folders it made, and a "complete" line. Begin must open the file before Record or RecordComplete
 * can add anything, and every line is flushed as it is appended. Read parses the whole lines back
 * into Contents for a later start.
 */
#include "InstallationJournal.h"

#include <windows.h>

#include <string>

namespace albrix {
namespace {

// Fields are separated by tabs, which no file name holds.
constexpr wchar_t kSeparator = L'\t';
const wchar_t kBackupLine[] = L"backup";
const wchar_t kStepLine[] = L"file";
const wchar_t kCompleteLine[] = L"complete";

// The first call only measures the UTF-8 length and the second fills a string of that size; an
// empty text gives an empty string.
std::string Utf8(const std::wstring& text) {
  std::string bytes(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                        nullptr),
                    '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                      static_cast<int>(bytes.size()), nullptr, nullptr);
  return bytes;
}

std::wstring FromUtf8(const std::string& bytes) {
  std::wstring text(MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                      static_cast<int>(text.size()));
  return text;
}

std::vector<std::wstring> Fields(const std::wstring& line) {
  std::vector<std::wstring> fields;
  for (size_t start = 0;;) {
    const size_t end = line.find(kSeparator, start);
    // When no tab follows, npos minus start takes the rest of the line; "file\tR\ta\x.dll\ta\"
    // gives four fields, and a line without tabs gives one, so fields[0] always exists.
    fields.push_back(line.substr(start, end - start));
    if (end == std::wstring::npos) return fields;
    start = end + 1;
  }
}

}  // namespace

bool InstallationJournal::Begin(const std::wstring& backupFolder) {
  file_.reset(CreateFileW(path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                          nullptr));
  // CREATE_NEW fails when a journal is already there, so one left by an earlier installation is
  // never overwritten and Begin answers false.
  if (!file_) {
    file_.reset();
    return false;
  }
  return Append(std::wstring(kBackupLine) + kSeparator + backupFolder);
}

bool InstallationJournal::Record(const Step& step) {
  // R marks a target whose original was moved to the backup, N one that had none.
  std::wstring line = std::wstring(kStepLine) + kSeparator + (step.backedUp ? L"R" : L"N") + kSeparator + step.target;
  for (const std::wstring& folder : step.madeFolders) line += kSeparator + folder;
  return Append(line);
}

bool InstallationJournal::RecordComplete() { return Append(kCompleteLine); }

void InstallationJournal::Remove() {
  // The handle is closed first because DeleteFileW cannot remove a file still held open without
  // delete sharing.
  file_.reset();
  DeleteFileW(path_.c_str());
}

bool InstallationJournal::Exists() const { return GetFileAttributesW(path_.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool InstallationJournal::Append(const std::wstring& line) {
  if (!file_) return false;
  const std::string bytes = Utf8(line) + "\n";
  DWORD written = 0;
  // A line counts as written only when every byte went out and was flushed, so what Append
  // confirmed is on disk.
  return WriteFile(file_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size() && FlushFileBuffers(file_.get());
}

bool InstallationJournal::Read(Contents& contents) const {
  Handle file(CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file) return false;
  std::string bytes;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
  // Contents start empty so nothing of an earlier read stays; bytes after the last "\n" are never
  // parsed.
  contents = Contents();
  // Only whole lines count: the last one may have been cut off while it was written.
  for (size_t start = 0, end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::vector<std::wstring> fields = Fields(FromUtf8(bytes.substr(start, end - start)));
    // A second backup line replaces the first.
    if (fields[0] == kBackupLine && fields.size() == 2) {
      contents.backupFolder = fields[1];
    } else if (fields[0] == kStepLine && fields.size() >= 3) {
      Step step;
      // Any mark other than "R" reads as no backup.
      step.backedUp = fields[1] == L"R";
      step.target = fields[2];
      step.madeFolders.assign(fields.begin() + 3, fields.end());
      contents.steps.push_back(std::move(step));
    } else if (fields[0] == kCompleteLine && fields.size() == 1) {
      contents.complete = true;
    } else {
      // Unknown or malformed lines mark the journal damaged, but reading goes on and Read still
      // answers true; only a file that cannot be opened gives false.
      contents.damaged = true;
    }
  }
  return true;
}

}  // namespace albrix

#pragma once
// The server's version file ("update.dat" once downloaded): the newest versions, the update
// files offered for each installed version, and where each file goes.
#include <string>
#include <vector>

namespace albrix {

// One line of a "Pro"/"Data" section: its key (a label, a blank, the file name) and the
// file's size in bytes (0 when the value is no number).
struct OfferedFile {
  std::wstring key;
  long size;
};

// A decimal whole number; 0 for anything else (blanks around it are allowed).
long WholeNumber(const std::wstring& text);

// The file name of a line's key: the part after its first blank, the whole key without one.
std::wstring FileNameOfKey(const std::wstring& key);

class VersionFile {
 public:
  explicit VersionFile(std::wstring path) : path_(std::move(path)) {}

  std::wstring NewestProgramVersion() const;
  std::wstring NewestDataVersion() const;
  // The lines of a section, in file order.
  std::vector<OfferedFile> Offered(const std::wstring& section) const;
  // Where a file goes, relative to the program folder: "" for the program folder itself
  // ("$HOME" or no entry), otherwise its "OBJECTPATH" value.
  std::wstring TargetFolder(const std::wstring& name) const;
  // Whether every file of these keys has a file name that no entry of the working folder
  // takes, and a target folder inside the program folder.
  bool KeepsInside(const std::vector<std::wstring>& keys) const;

 private:
  std::wstring path_;
};

}  // namespace albrix

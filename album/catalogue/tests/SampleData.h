#pragma once
// The sample program folder the build makes (bin/data) and the text it was made from, so
// tests can tell what every query ought to return.
#include <windows.h>

#include <string>

#include "DataFiles.h"
#include "TsvTable.h"
#include "support/TempFolder.h"

namespace albrix::test {

inline std::wstring Utf8(const std::string& text) {
  std::wstring wide(MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                      static_cast<int>(wide.size()));
  return wide;
}

// A table of the sample's text sources, e.g. SampleTable("JT/list.tsv").
inline TsvTable SampleTable(const std::string& name) { return ReadTsvTable(std::string(SAMPLE_SOURCE_DIR) + "/" + name); }

// A file the build made beside the sample, e.g. SampleBuildFile("pictures/jt-01.jpg").
inline std::wstring SampleBuildFile(const std::string& name) { return Utf8(std::string(SAMPLE_BUILD_DIR) + "/" + name); }

// The text of a cell, "" for Null.
inline std::wstring Cell(const std::vector<TsvCell>& row, size_t column) {
  return row[column] ? Utf8(*row[column]) : L"";
}

// This test process's own copy of the sample knowledge database: a connection holds its file
// exclusively, and tests run in parallel processes.
inline const std::wstring& PrivateKnowledgeDatabase() {
  static const TempFolder folder;
  static const std::wstring copy = [] {
    std::wstring file = folder / L"info.dat";
    CopyFileW((GetDataPath() + L"info.dat").c_str(), file.c_str(), FALSE);
    return file;
  }();
  return copy;
}

}  // namespace albrix::test

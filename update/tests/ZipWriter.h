#pragma once
// ZIP archives (the update files ".pak") made by the tests with minizip's writer.
#include <gtest/gtest.h>
#include <windows.h>
#include <zip.h>
// After zip.h: it needs the declarations that one brings.
#include <iowin32.h>

#include <string>
#include <vector>

namespace albrix::test {

// The flag that says an entry's name is stored in UTF-8.
inline constexpr unsigned long kUtf8Name = 0x800;

struct Entry {
  std::string name;  // bytes as stored; "/" at the end for a folder
  std::string data;
  int method = Z_DEFLATED;
  unsigned long flags = 0;
};

inline void WriteZip(const std::wstring& path, const std::vector<Entry>& entries) {
  zlib_filefunc64_def files;
  fill_win32_filefunc64W(&files);
  zipFile zip = zipOpen2_64(path.c_str(), APPEND_STATUS_CREATE, nullptr, &files);
  ASSERT_NE(zip, nullptr);
  for (const auto& entry : entries) {
    zip_fileinfo info{};
    info.tmz_date = {0, 30, 12, 1, 4, 2010};  // 1 May 2010 12:30
    ASSERT_EQ(zipOpenNewFileInZip4_64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, entry.method,
                                      Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, 0,
                                      entry.flags, 0),
              ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(zip, entry.data.data(), static_cast<unsigned>(entry.data.size())), ZIP_OK);
    ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
  }
  ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

}  // namespace albrix::test

/*
 * Wraps a minizip handle over a ZIP file opened through wide-character Win32 file functions. The
 * constructor reads the whole central directory into `entries_` and records each entry's directory
 * position, so `Read` can later jump straight to it. `Read` streams the data in 64 KiB blocks and
 * throws when the CRC or the length does not match. Every failure goes through `Damaged`, which
 * names the archive.
 */
#include "ZipArchive.h"

#include <unzip.h>
#include <windows.h>
// After unzip.h: it needs the declarations that one brings.
#include <iowin32.h>

#include "UnpackError.h"

namespace albrix {
namespace {

// Bit 11 of the ZIP general purpose flags, set when the entry's name is stored in UTF-8.
constexpr unsigned long kUtf8NameFlag = 0x800;
constexpr size_t kBlockSize = 64 * 1024;

// Names are UTF-8 when the entry says so, and otherwise in the code page of the console
// that made the archive.
std::wstring DecodeName(const std::string& bytes, unsigned long flags) {
  const UINT codePage = (flags & kUtf8NameFlag) ? CP_UTF8 : CP_OEMCP;
  const int length = MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring name(length, L'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), name.data(), length);
  return name;
}

}  // namespace

ZipArchive::ZipArchive(const std::wstring& path) : path_(path) {
  zlib_filefunc64_def files;
  fill_win32_filefunc64W(&files);
  zip_ = unzOpen2_64(path.c_str(), &files);
  if (!zip_) {
    // A file whose attributes cannot be read is reported as not openable; a file that is there but
    // cannot be opened as ZIP counts as damaged.
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
      throw UnpackError(L"cannot open the archive " + path);
    }
    Damaged(L"it is not a ZIP archive or its directory is damaged");
  }
  try {
    ReadEntries();
  } catch (...) {
    // The destructor does not run when the constructor throws, so the handle is closed here before
    // the exception goes on.
    unzClose(zip_);
    throw;
  }
}

ZipArchive::~ZipArchive() { unzClose(zip_); }

void ZipArchive::Damaged(const std::wstring& what) const {
  throw UnpackError(L"the archive " + path_ + L" is damaged: " + what);
}

void ZipArchive::ReadEntries() {
  int result = unzGoToFirstFile(zip_);
  while (result == UNZ_OK) {
    unz_file_info64 info;
    // This first call passes no buffers and only learns the name's length for the buffer below.
    if (unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
      Damaged(L"an entry of its directory cannot be read");
    }
    std::string name(info.size_filename, '\0');
    // The +1 leaves room for the terminator minizip writes after the name, which falls into the
    // string's own terminating slot.
    unzGetCurrentFileInfo64(zip_, &info, name.data(), static_cast<uLong>(name.size() + 1), nullptr, 0, nullptr, 0);
    unz64_file_pos position;
    unzGetFilePos64(zip_, &position);
    Entry entry;
    entry.name = DecodeName(name, info.flag);
    entry.folder = !name.empty() && (name.back() == '/' || name.back() == '\\');
    entry.size = info.uncompressed_size;
    entry.dosDate = info.dosDate;
    entry.position = position.pos_in_zip_directory;
    entry.number = position.num_of_file;
    entries_.push_back(std::move(entry));
    result = unzGoToNextFile(zip_);
  }
  // The loop stops on any result other than UNZ_OK; only the end-of-list code means the directory
  // was read whole.
  if (result != UNZ_END_OF_LIST_OF_FILE) Damaged(L"its directory ends early");
}

void ZipArchive::Read(const Entry& entry, const Sink& sink) {
  unz64_file_pos position{entry.position, entry.number};
  if (unzGoToFilePos64(zip_, &position) != UNZ_OK || unzOpenCurrentFile(zip_) != UNZ_OK) {
    Damaged(L"the entry " + entry.name + L" cannot be opened");
  }
  std::string buffer(kBlockSize, '\0');
  uint64_t total = 0;
  for (;;) {
    const int read = unzReadCurrentFile(zip_, buffer.data(), static_cast<unsigned>(buffer.size()));
    if (read < 0) {
      unzCloseCurrentFile(zip_);
      Damaged(L"the data of " + entry.name + L" cannot be unpacked");
    }
    if (read == 0) break;
    // The count catches data that stops short even when closing succeeds; a 100000-byte entry
    // arrives as blocks of 65536 and 34464 bytes.
    total += static_cast<uint64_t>(read);
    sink(buffer.data(), static_cast<size_t>(read));
  }
  // Closing checks the CRC of what was read.
  if (unzCloseCurrentFile(zip_) != UNZ_OK || total != entry.size) {
    Damaged(L"the data of " + entry.name + L" fails its check");
  }
}

}  // namespace albrix

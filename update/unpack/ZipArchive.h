#pragma once
// Reads a ZIP archive through minizip: its entries, and each entry's data checked against
// its CRC. Every failure throws UnpackError saying what is damaged.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace albrix {

class ZipArchive {
 public:
  struct Entry {
    std::wstring name;  // as stored, with "/" between its parts
    bool folder = false;
    uint64_t size = 0;
    unsigned long dosDate = 0;
    uint64_t position = 0;  // where its directory record lies
    uint64_t number = 0;    // its index in the archive
  };
  using Sink = std::function<void(const char* bytes, size_t size)>;

  explicit ZipArchive(const std::wstring& path);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  const std::vector<Entry>& Entries() const { return entries_; }
  // Hands the entry's data to `sink` block by block; throws when it fails its check.
  void Read(const Entry& entry, const Sink& sink);

 private:
  void ReadEntries();
  [[noreturn]] void Damaged(const std::wstring& what) const;

  std::wstring path_;
  void* zip_ = nullptr;
  std::vector<Entry> entries_;
};

}  // namespace albrix

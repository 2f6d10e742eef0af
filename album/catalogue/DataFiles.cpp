#include "DataFiles.h"

#include <windows.h>

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "AnsiText.h"
#include "DataError.h"
#include "Database.h"
#include "Handle.h"

namespace albrix {
namespace {

// Text up to the first NUL of a buffer the platform filled.
std::wstring UpToNul(const std::string& buffer) { return FromAnsi(buffer.c_str()); }

// Deletes a new file unless the work that fills it succeeds.
class NewFile {
 public:
  explicit NewFile(std::wstring path) : path_(std::move(path)) {}
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  ~NewFile() {
    if (!path_.empty()) DeleteFileA(ToAnsi(path_).c_str());
  }
  std::wstring Keep() { return std::exchange(path_, std::wstring()); }

 private:
  std::wstring path_;
};

// The restore copies through one buffer of at most this many bytes, whatever the block size.
constexpr DWORD kCopyBuffer = 1 << 20;

void ReadAt(HANDLE file, LONGLONG offset, char* bytes, DWORD count, const std::wstring& path) {
  LARGE_INTEGER at;
  at.QuadPart = offset;
  DWORD read = 0;
  if (!SetFilePointerEx(file, at, nullptr, FILE_BEGIN) || !ReadFile(file, bytes, count, &read, nullptr) ||
      read != count) {
    throw DataError(L"读取数据文件“" + path + L"”失败。");
  }
}

void Append(HANDLE file, const char* bytes, DWORD count, const std::wstring& path) {
  DWORD written = 0;
  if (!WriteFile(file, bytes, count, &written, nullptr) || written != count) {
    throw DataError(L"写入临时文件“" + path + L"”失败，磁盘可能已满。");
  }
}

// A stored file to restore, refused before anything is made when the data layer could not
// open the database it holds.
struct StoredFile {
  Handle file;
  LONGLONG length = 0;
};

StoredFile OpenStored(const std::wstring& storedPath) {
  StoredFile stored;
  stored.file.reset(CreateFileA(ToAnsi(storedPath).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!stored.file) throw DataError(L"不能打开数据文件“" + storedPath + L"”。");
  LARGE_INTEGER length{};
  if (!GetFileSizeEx(stored.file.get(), &length)) throw DataError(L"读取数据文件“" + storedPath + L"”失败。");
  if (length.QuadPart > kLargestDatabase) throw DataError::TooLarge(storedPath);
  stored.length = length.QuadPart;
  return stored;
}

class Restorer {
 public:
  Restorer(const StoredFile& stored, const std::wstring& storedPath, const std::wstring& targetPath)
      : stored_(stored), storedPath_(storedPath), targetPath_(targetPath) {}

  void Run() {
    target_.reset(CreateFileA(ToAnsi(targetPath_).c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!target_) throw DataError(L"不能写入临时文件“" + targetPath_ + L"”。");
    const LONGLONG tail = stored_.length % 8;
    const LONGLONG block = (stored_.length - tail) / 8;
    buffer_.resize(static_cast<size_t>(std::min<LONGLONG>(std::max(block, tail), kCopyBuffer)));
    for (int k = 7; k >= 0; --k) Copy(tail + k * block, block);
    Copy(0, tail);
  }

 private:
  // Appends `count` stored bytes from `offset` to the copy, a buffer at a time.
  void Copy(LONGLONG offset, LONGLONG count) {
    for (LONGLONG done = 0; done < count;) {
      const DWORD part = static_cast<DWORD>(std::min<LONGLONG>(count - done, buffer_.size()));
      ReadAt(stored_.file.get(), offset + done, buffer_.data(), part, storedPath_);
      Append(target_.get(), buffer_.data(), part, targetPath_);
      done += part;
    }
  }

  const StoredFile& stored_;
  const std::wstring& storedPath_;
  const std::wstring& targetPath_;
  Handle target_;
  std::vector<char> buffer_;
};

}  // namespace

std::wstring GetAppPath() {
  std::string module(MAX_PATH, '\0');
  DWORD length;
  while ((length = GetModuleFileNameA(nullptr, module.data(), static_cast<DWORD>(module.size()))) ==
         module.size()) {
    module.resize(module.size() * 2);
  }
  module.resize(length);
  module.resize(module.find_last_of('\\') + 1);
  return FromAnsi(module);
}

std::wstring GetDataPath() { return GetAppPath() + L"data\\"; }

std::wstring GetTempDir() {
  std::string buffer(255, '\0');
  GetTempPathA(255, buffer.data());
  return UpToNul(buffer);
}

std::wstring GetTempFile(const std::wstring& folder, const std::wstring& prefix) {
  std::string buffer(1024, '\0');
  // On failure the platform may still have written a name into the buffer.
  if (!GetTempFileNameA(ToAnsi(folder).c_str(), ToAnsi(prefix).c_str(), 0, buffer.data())) return L"";
  return UpToNul(buffer);
}

std::wstring UnpackDataFile(const std::wstring& storedPath) {
  const StoredFile stored = OpenStored(storedPath);
  const std::wstring targetPath = GetTempFile(GetTempDir(), L"ALX");
  if (targetPath.empty()) throw DataError(L"不能在临时文件夹“" + GetTempDir() + L"”中建立文件。");
  NewFile target(targetPath);
  try {
    Restorer(stored, storedPath, targetPath).Run();
  } catch (const std::bad_alloc&) {
    throw DataError::OutOfMemory(storedPath);
  }
  return target.Keep();
}

}  // namespace albrix

#include "DataFiles.h"

#include <windows.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "AnsiText.h"
#include "DataError.h"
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

void Restore(const std::wstring& storedPath, const std::wstring& targetPath) {
  Handle stored(CreateFileA(ToAnsi(storedPath).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!stored) throw DataError(L"不能打开数据文件“" + storedPath + L"”。");
  Handle target(CreateFileA(ToAnsi(targetPath).c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!target) throw DataError(L"不能写入临时文件“" + targetPath + L"”。");

  LARGE_INTEGER length{};
  if (!GetFileSizeEx(stored.get(), &length)) throw DataError(L"读取数据文件“" + storedPath + L"”失败。");
  if (length.QuadPart > 0xFFFFFFF8LL) throw DataError(L"数据文件“" + storedPath + L"”太大。");
  const LONGLONG tail = length.QuadPart % 8;
  const DWORD block = static_cast<DWORD>((length.QuadPart - tail) / 8);
  std::vector<char> buffer(std::max<size_t>(block, tail));
  for (int k = 7; k >= 0; --k) {
    ReadAt(stored.get(), tail + k * static_cast<LONGLONG>(block), buffer.data(), block, storedPath);
    Append(target.get(), buffer.data(), block, targetPath);
  }
  if (tail > 0) {
    ReadAt(stored.get(), 0, buffer.data(), static_cast<DWORD>(tail), storedPath);
    Append(target.get(), buffer.data(), static_cast<DWORD>(tail), targetPath);
  }
}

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
  const std::wstring targetPath = GetTempFile(GetTempDir(), L"ALX");
  if (targetPath.empty()) throw DataError(L"不能在临时文件夹“" + GetTempDir() + L"”中建立文件。");
  NewFile target(targetPath);
  Restore(storedPath, targetPath);
  return target.Keep();
}

}  // namespace albrix

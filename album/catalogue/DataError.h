#pragma once
// A failure of the data layer, with a description a message box can show.
#include <stdexcept>
#include <string>

#include "AnsiText.h"

namespace albrix {

class DataError : public std::runtime_error {
 public:
  explicit DataError(std::wstring description)
      : std::runtime_error(ToAnsi(description)), description_(std::move(description)) {}

  const std::wstring& Description() const { return description_; }

  // The database file `path` is larger than the data layer opens.
  static DataError TooLarge(const std::wstring& path) {
    return DataError(L"数据库文件“" + path + L"”太大，不能打开。");
  }
  // Memory ran out while reading the database file `path`.
  static DataError OutOfMemory(const std::wstring& path) {
    return DataError(L"内存不足，不能打开数据库文件“" + path + L"”。");
  }

 private:
  std::wstring description_;
};

}  // namespace albrix

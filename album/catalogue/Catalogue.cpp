#include "Catalogue.h"

#include <windows.h>

#include <new>

#include "AnsiText.h"
#include "DataError.h"
#include "DataFiles.h"

namespace albrix {

void Catalogue::Open(const std::wstring& storedPath, const std::wstring& sql) {
  CloseCatalogue();
  const std::wstring copy = UnpackDataFile(storedPath);
  try {
    OpenCatalogue(copy, sql);
  } catch (const DataError& error) {
    // The user knows the stored file, not its temporary copy.
    throw DataError(L"数据文件“" + storedPath + L"”不能打开：" + error.Description());
  } catch (const std::bad_alloc&) {
    throw DataError::OutOfMemory(storedPath);
  }
}

void Catalogue::OpenCatalogue(const std::wstring& tempPath, const std::wstring& sql) {
  // The copy shown before goes, unless the platform has given its freed name to this one.
  ReleaseConnection();
  if (tempPath != tempPath_) DeleteCopy();
  tempPath_ = tempPath;
  connection_ = std::make_unique<Connection>();
  records_ = std::make_shared<Recordset>();
  records_->LockType(Recordset::kLockOptimistic);
  records_->CursorType(Recordset::kOpenStatic);
  try {
    connection_->Open(kConnectionString + tempPath, L"", L"");
    records_->Open(sql, *connection_);
  } catch (...) {
    // A copy that does not open is of no use: it goes at once.
    CloseCatalogue();
    throw;
  }
}

void Catalogue::CloseCatalogue() noexcept {
  ReleaseConnection();
  DeleteCopy();
}

void Catalogue::ReleaseConnection() noexcept {
  if (records_) {
    try {
      records_->Close();
    } catch (const DataError&) {
    }
  }
  if (connection_) {
    try {
      connection_->Close();
    } catch (const DataError&) {
    }
  }
  records_.reset();
  connection_.reset();
}

void Catalogue::DeleteCopy() const noexcept {
  if (!tempPath_.empty()) DeleteFileA(ToAnsi(tempPath_).c_str());
}

}  // namespace albrix

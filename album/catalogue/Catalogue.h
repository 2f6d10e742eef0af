#pragma once
// The open catalogue of a catalogue window: the restored temporary copy of one stamp
// type's stored file, the connection that holds the copy open, and the record set of the
// list. The copy exists exactly while the catalogue is open.
#include <memory>
#include <string>

#include "Connection.h"
#include "Recordset.h"

namespace albrix {

// The connection string the windows open their databases with; the path follows it.
inline constexpr wchar_t kConnectionString[] =
    L"Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;Mode=Share Deny Read|Share Deny Write;"
    L"Data Source=";

class Catalogue {
 public:
  Catalogue() = default;
  Catalogue(const Catalogue&) = delete;
  Catalogue& operator=(const Catalogue&) = delete;
  ~Catalogue() { CloseCatalogue(); }

  // Closes the catalogue shown before, restores the stored file into a new temporary copy
  // and opens it with its first query. DataError on failure, with nothing left open and no
  // copy left behind.
  void Open(const std::wstring& storedPath, const std::wstring& sql);

  // Takes over the restored copy at tempPath (CloseCatalogue deletes it), opens a new
  // connection on it and a new record set (optimistic lock, static cursor) on sql.
  // On failure the catalogue is closed, the copy deleted, and the DataError passed on.
  void OpenCatalogue(const std::wstring& tempPath, const std::wstring& sql);

  // Closes the record set and the connection, drops them and deletes the copy; every step
  // is tried, failures are ignored. The copy's path is kept, so a second call tries the
  // deletion again.
  void CloseCatalogue() noexcept;

  // The path of the temporary copy ("" before the first catalogue).
  const std::wstring& TempPath() const { return tempPath_; }
  // The open connection, or nullptr.
  Connection* ActiveConnection() const { return connection_.get(); }
  // The record set of the list, or none.
  const RecordsetPtr& Records() const { return records_; }

 private:
  void ReleaseConnection() noexcept;
  void DeleteCopy() const noexcept;

  std::unique_ptr<Connection> connection_;
  RecordsetPtr records_;
  std::wstring tempPath_;
};

}  // namespace albrix

#pragma once
// A connection to one database file, opened with a provider connection string such as
// "Provider=...;Persist Security Info=False;Mode=Share Deny Read|Share Deny Write;Data Source=PATH".
// Only "Data Source" and "Mode" matter: a mode that denies reading ("Share Deny Read" or
// "Share Exclusive") keeps every other opener out of the file while the connection is open;
// otherwise others may read it. Connections never write.
#include <memory>
#include <string>

#include "Database.h"

namespace albrix {

class Recordset;

class Connection {
 public:
  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // DataError when already open, when the string names no data source, or when the file
  // cannot be opened as a database. The user name and password are not used.
  void Open(const std::wstring& connectionString, const std::wstring& userId, const std::wstring& password);
  // DataError when not open.
  void Close();

 private:
  friend class Recordset;
  QueryResult Query(const std::wstring& sql);

  std::unique_ptr<Database> database_;
};

}  // namespace albrix

#pragma once
// The rows of one query. All rows are read when the record set opens, so RecordCount is
// exact at once and Move reaches any record; the record set then no longer needs its
// connection. Record sets are read-only and shared by reference count (RecordsetPtr): the
// list grid keeps the one its host holds.
#include <memory>
#include <string>

#include "Database.h"
#include "Fields.h"

namespace albrix {

class Connection;

class Recordset {
 public:
  // Setting values as callers pass them (optimistic lock 3; keyset 1 or static 3 cursor;
  // client cursor location 3). They are kept, not acted upon: every record set here is a
  // static, read-only snapshot.
  static constexpr int kLockOptimistic = 3;
  static constexpr int kOpenKeyset = 1;
  static constexpr int kOpenStatic = 3;
  static constexpr int kUseServer = 2;
  static constexpr int kUseClient = 3;

  Recordset() = default;
  Recordset(const Recordset&) = delete;
  Recordset& operator=(const Recordset&) = delete;

  int LockType() const { return lockType_; }
  void LockType(int value) { lockType_ = value; }
  int CursorType() const { return cursorType_; }
  void CursorType(int value) { cursorType_ = value; }
  int CursorLocation() const { return cursorLocation_; }
  void CursorLocation(int value) { cursorLocation_ = value; }

  // Runs one read-only statement on an open connection and stands on the first record.
  // On failure (DataError with the description) the record set stays closed.
  void Open(const std::wstring& source, Connection& connection);
  // DataError when not open.
  void Close();

  bool IsOpen() const { return open_; }

  // The text given to Open, unchanged (also after Close).
  const std::wstring& Source() const { return source_; }

  // The end-of-records mark (EOF): true after the last record, and for no records at all.
  bool Eof() const;
  // DataError at the end of the records.
  void MoveNext();
  // To record n counted from the first (0 = the first); n at or past the count stands at
  // the end. DataError for a negative n.
  void Move(long n);
  long RecordCount() const;

  albrix::Fields Fields() const;

 private:
  friend class albrix::Fields;
  friend class Field;
  const QueryResult& Result() const;
  // DataError for a field the record set no longer has (it was closed or reopened).
  const std::wstring& NameAt(size_t ordinal) const;
  // The field's value in the current record; DataError at the end of the records.
  const FieldValue& ValueAt(size_t ordinal) const;

  int lockType_ = 1;
  int cursorType_ = 0;
  int cursorLocation_ = kUseServer;
  std::wstring source_;
  bool open_ = false;
  QueryResult result_;
  size_t position_ = 0;
};

using RecordsetPtr = std::shared_ptr<Recordset>;

}  // namespace albrix

/*
 * Holds every row of one query and a current position from 0 up to the row count, where Eof is
 * true. Result guards each read and throws DataError while the record set is not open.
 */
#include "Recordset.h"

#include <algorithm>

#include "Connection.h"
#include "DataError.h"

namespace albrix {

void Recordset::Open(const std::wstring& source, Connection& connection) {
  if (open_) throw DataError(L"记录集已经打开。");
  source_ = source;
  // If the query throws, open_ stays false, so the record set can be opened again.
  result_ = connection.Query(source);
  position_ = 0;
  open_ = true;
}

void Recordset::Close() {
  Result();
  open_ = false;
  result_ = QueryResult();
}

bool Recordset::Eof() const { return position_ >= Result().rows.size(); }

void Recordset::MoveNext() {
  if (Eof()) throw DataError(L"已经到了记录的末尾，不能再移动。");
  ++position_;
}

void Recordset::Move(long n) {
  if (n < 0) throw DataError(L"记录位置不能在第一条记录之前。");
  // A position past the last row is clamped to the row count, which leaves Eof true.
  position_ = std::min(static_cast<size_t>(n), Result().rows.size());
}

long Recordset::RecordCount() const { return static_cast<long>(Result().rows.size()); }

albrix::Fields Recordset::Fields() const {
  Result();
  return albrix::Fields(*this);
}

const QueryResult& Recordset::Result() const {
  if (!open_) throw DataError(L"记录集没有打开，不能进行此操作。");
  return result_;
}

const std::wstring& Recordset::NameAt(size_t ordinal) const {
  if (ordinal >= Result().names.size()) throw DataError(L"记录集已不再有这个字段。");
  return result_.names[ordinal];
}

const FieldValue& Recordset::ValueAt(size_t ordinal) const {
  // NameAt checks both that the record set is open and that the ordinal is in range before the row
  // is read.
  NameAt(ordinal);
  if (Eof()) throw DataError(L"没有当前记录：已到记录的末尾。");
  return result_.rows[position_][ordinal];
}

}  // namespace albrix

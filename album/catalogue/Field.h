#pragma once
// One field of a record set, read at the record set's current record.
#include <cstddef>
#include <string>

#include "FieldValue.h"

namespace albrix {

class Recordset;

class Field {
 public:
  Field(const Recordset& records, std::size_t ordinal) : records_(&records), ordinal_(ordinal) {}

  const std::wstring& Name() const;
  // DataError at the end of the records or on a closed record set.
  const FieldValue& Value() const;
  // Bytes of a byte value, characters of a text, 0 for Null (FieldValue::ActualSize).
  long ActualSize() const;
  // The value's first `size` bytes (all of them when size >= ActualSize), in one piece;
  // none for Null. DataError for a value that is not bytes.
  Bytes GetChunk(long size) const;

 private:
  const Recordset* records_;
  std::size_t ordinal_;
};

}  // namespace albrix

#pragma once
// The fields of a record set's current record, by ordinal (from 0) or by name (letters
// without case).
#include <string>

#include "Field.h"

namespace albrix {

class Recordset;

class Fields {
 public:
  explicit Fields(const Recordset& records) : records_(&records) {}

  long Count() const;
  // DataError when there is no such field.
  Field Item(long ordinal) const;
  Field Item(const std::wstring& name) const;

 private:
  const Recordset* records_;
};

}  // namespace albrix

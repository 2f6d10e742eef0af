/*
 * A Field looks up its name and value through the record set on every call, so it always reads the
 * current record.
 */
#include "Field.h"

#include <algorithm>

#include "Recordset.h"

namespace albrix {

const std::wstring& Field::Name() const { return records_->NameAt(ordinal_); }

const FieldValue& Field::Value() const { return records_->ValueAt(ordinal_); }

long Field::ActualSize() const { return static_cast<long>(Value().ActualSize()); }

Bytes Field::GetChunk(long size) const {
  if (Value().IsNull()) return {};
  const Bytes& bytes = Value().AsBytes();
  // A negative size gives no bytes, and a size beyond the end gives all of them.
  return Bytes(bytes.begin(), bytes.begin() + std::clamp<long>(size, 0, static_cast<long>(bytes.size())));
}

}  // namespace albrix

#pragma once
// A record set as an automation object, for the windows that hand a record set to a control
// through its dispatch interface (the list grid's Records). Its dispatch answers RecordCount,
// Move, EOF, MoveNext and Fields (by name or ordinal, default member Item) with each field's
// Value (default) and Name. Code of the program takes the record set itself back through the
// private interface IRecordsetSource, without a dispatch call per value.
#include <oaidl.h>

#include "Recordset.h"

namespace albrix {

// {C3A1F0D2-5E84-4B9B-9F27-81D6E4A03B5C}
inline constexpr IID IID_IRecordsetSource = {
    0xc3a1f0d2, 0x5e84, 0x4b9b, {0x9f, 0x27, 0x81, 0xd6, 0xe4, 0xa0, 0x3b, 0x5c}};

struct IRecordsetSource : public IUnknown {
  virtual RecordsetPtr STDMETHODCALLTYPE Records() = 0;
};

// A new object over `records`, with one reference for the caller.
IDispatch* CreateRecordsetObject(RecordsetPtr records);

// The record set behind an object made by CreateRecordsetObject; none for any other object.
RecordsetPtr RecordsetOf(IUnknown* object);

// A field value as an automation value: Null, a Long (a Double when it does not fit), a
// Double, a Date, a String, or a byte array.
void FieldValueToVariant(const FieldValue& value, VARIANT* out);

}  // namespace albrix

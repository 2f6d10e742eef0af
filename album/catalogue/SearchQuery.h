#pragma once
// The catalogue window's search: the condition panel's texts turned into the where clause of
// the list query, and the list query given another order. Texts are put into the SQL as
// literals, never as statements: every apostrophe in a name, serial number or designer is
// doubled, and years and quantities must be plain digits.
#include <string>

namespace albrix {

struct SearchFields {
  std::wstring name;
  bool matchName = false;  // the whole name, else any name that contains it
  std::wstring number;
  bool matchNumber = false;
  std::wstring designer;
  std::wstring yearFrom, yearTo;
  std::wstring quantityFrom, quantityTo;  // tens of thousands of pieces
  std::wstring other;                     // a free condition, taken as it is
};

struct SearchQuery {
  // " where " and the conditions joined by " and "; "" when no field is filled in.
  std::wstring where;
  // Set when a year or quantity is not all digits: what to tell the user. Nothing may be
  // queried then.
  std::wstring warning;
  bool Blank() const { return where.empty() && warning.empty(); }
};

// A field counts when its text holds more than blanks.
SearchQuery BuildSearch(const SearchFields& fields);

// `source` ordered by `key` instead: the text after its last "Order By" is replaced, so a
// search text that holds those words stays as it was.
std::wstring ReorderSource(const std::wstring& source, const std::wstring& key);

}  // namespace albrix

/*
 * Resolves fields by ordinal or by name against the record set's column names. These come from
 * Result, so every lookup throws DataError while the record set is closed.
 */
#include "Fields.h"

#include <cwctype>

#include "DataError.h"
#include "Recordset.h"

namespace albrix {
namespace {

// Names of different lengths never match. Otherwise each pair of characters is compared after
// towlower.
bool SameName(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  }
  return true;
}

}  // namespace

long Fields::Count() const { return static_cast<long>(records_->Result().names.size()); }

Field Fields::Item(long ordinal) const {
  if (ordinal < 0 || ordinal >= Count()) {
    throw DataError(L"记录集中没有序号为 " + std::to_wstring(ordinal) + L" 的字段。");
  }
  return Field(*records_, static_cast<size_t>(ordinal));
}

Field Fields::Item(const std::wstring& name) const {
  const std::vector<std::wstring>& names = records_->Result().names;
  for (size_t i = 0; i < names.size(); ++i) {
    // Returns the first column whose name matches, so a later duplicate name is never reached.
    if (SameName(names[i], name)) return Field(*records_, i);
  }
  throw DataError(L"记录集中没有名为“" + name + L"”的字段。");
}

}  // namespace albrix

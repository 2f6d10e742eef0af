/*
 * Reads the data source and mode out of a provider connection string and opens the database
 * through OpenDatabase. Recordset, as a friend, runs its queries through Query. Open, Close and
 * Query each check whether a database is held, so a second Open, or a Close or Query without one,
 * throws DataError.
 */
#include "Connection.h"

#include <algorithm>
#include <cwctype>

#include "Blanks.h"
#include "DataError.h"

namespace albrix {
namespace {

std::wstring Lower(std::wstring text) {
  std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towlower(c); });
  return text;
}

// The value of `key` in "key=value;key=value" (keys without case, values optionally quoted);
// "" when the key is missing.
std::wstring SettingOf(const std::wstring& connectionString, const std::wstring& key) {
  std::wstring value;
  size_t at = 0;
  // Walks the string one key=value pair at a time, and a key given twice yields its last value.
  // Only the name is lowered, so callers pass the key in lower case.
  while (at < connectionString.size()) {
    const size_t equals = connectionString.find(L'=', at);
    if (equals == std::wstring::npos) break;
    const std::wstring name = Lower(TrimBlanks(connectionString.substr(at, equals - at)));
    size_t start = connectionString.find_first_not_of(L" \t", equals + 1);
    if (start == std::wstring::npos) start = connectionString.size();
    size_t end;
    std::wstring found;
    const wchar_t quote = start < connectionString.size() ? connectionString[start] : L'\0';
    // A quoted value runs to the next matching quote and may hold ';', as in Data Source="a;b".
    // The pair then ends at the first ';' after the closing quote.
    if (quote == L'"' || quote == L'\'') {
      end = connectionString.find(quote, start + 1);
      if (end == std::wstring::npos) end = connectionString.size();
      found = connectionString.substr(start + 1, end - start - 1);
      end = connectionString.find(L';', end);
    } else {
      end = connectionString.find(L';', start);
      found = TrimBlanks(connectionString.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
    }
    if (name == key) value = found;
    if (end == std::wstring::npos) break;
    at = end + 1;
  }
  return value;
}

[[noreturn]] void NotOpen() { throw DataError(L"连接没有打开，不能进行此操作。"); }

}  // namespace

void Connection::Open(const std::wstring& connectionString, const std::wstring&, const std::wstring&) {
  if (database_) throw DataError(L"连接已经打开。");
  const std::wstring path = SettingOf(connectionString, L"data source");
  if (path.empty()) throw DataError(L"连接字符串没有指定数据源（Data Source）。");
  const std::wstring mode = Lower(SettingOf(connectionString, L"mode"));
  // For "Share Deny Read|Share Deny Write" the lowered mode contains "share deny read", so the
  // database opens exclusive.
  const bool exclusive = mode.find(L"share deny read") != std::wstring::npos ||
                         mode.find(L"share exclusive") != std::wstring::npos;
  database_ = OpenDatabase(path, exclusive);
}

void Connection::Close() {
  if (!database_) NotOpen();
  database_.reset();
}

QueryResult Connection::Query(const std::wstring& sql) {
  if (!database_) NotOpen();
  return database_->Query(sql);
}

}  // namespace albrix

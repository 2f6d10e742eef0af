// The SQLite engine behind the data layer. The whole database file is read into memory
// once, through a handle that holds the file open (shared or exclusive) until the database
// is closed; SQLite then serves it read-only from memory.
#include <windows.h>

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "AnsiText.h"
#include "DataError.h"
#include "Database.h"
#include "Handle.h"

namespace albrix {
namespace {

// bytes -1 means a NUL-terminated text whose converted NUL is then dropped; null text or zero
// bytes give an empty string without calling the converter.
std::wstring FromUtf8(const char* text, int bytes = -1) {
  if (!text || bytes == 0) return {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, text, bytes, nullptr, 0);
  std::wstring wide(length, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text, bytes, wide.data(), length);
  if (bytes < 0 && !wide.empty()) wide.pop_back();  // the counted NUL
  return wide;
}

// Sized by a first call, then converted; the result holds no terminating NUL of its own.
std::string ToUtf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
  std::string utf8(length, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), length, nullptr,
                      nullptr);
  return utf8;
}

struct CloseConnection {
  // For a database deserialized with SQLITE_DESERIALIZE_FREEONCLOSE, this close also frees the
  // file image.
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using SqliteConnection = std::unique_ptr<sqlite3, CloseConnection>;

struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// year(d), month(d), day(d) of a "YYYY-MM-DD" date text, as the queries call them.
void DatePart(sqlite3_context* context, int, sqlite3_value** args) {
  if (sqlite3_value_type(args[0]) == SQLITE_NULL) return sqlite3_result_null(context);
  const char* text = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
  Date date;
  // Non-text values, and text that is not a date, make the whole statement fail with this message;
  // year('1990-01-05') gives 1990.
  if (sqlite3_value_type(args[0]) != SQLITE_TEXT || !FieldValue::ParseDate(text, date)) {
    return sqlite3_result_error(context, u8"数据类型不匹配：不是日期", -1);
  }
  // The part index 0, 1 or 2 is the function's user data, set when OpenDatabase registers year,
  // month and day.
  const int part = static_cast<int>(reinterpret_cast<intptr_t>(sqlite3_user_data(context)));
  sqlite3_result_int(context, part == 0 ? date.year : part == 1 ? date.month : date.day);
}

bool IsDateType(const char* declared) {
  // A declared type containing DATE in any case, such as DATE or DateTime; expression columns have
  // no declared type and give false.
  if (!declared) return false;
  std::string upper(declared);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper.find("DATE") != std::string::npos;
}

FieldValue ReadValue(sqlite3_stmt* statement, int column, bool dateColumn) {
  // Follows the stored type of this value, not the column's; text in a date column becomes a Date
  // only when it parses. NULL and any other type give a default FieldValue.
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
      return FieldValue(static_cast<std::int64_t>(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
      return FieldValue(sqlite3_column_double(statement, column));
    case SQLITE_TEXT: {
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      const int bytes = sqlite3_column_bytes(statement, column);
      Date date;
      if (dateColumn && FieldValue::ParseDate(std::string_view(text, bytes), date)) return FieldValue(date);
      return FieldValue(FromUtf8(text, bytes));
    }
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, column));
      return FieldValue(Bytes(bytes, bytes + sqlite3_column_bytes(statement, column)));
    }
    default:
      return FieldValue();
  }
}

// A Jet date constant between "#": year-month-day with "-" or "/", or month/day/year.
bool JetDate(const std::string& text, Date& date) {
  int a = 0, b = 0, c = 0, used = 0;
  char s1 = 0, s2 = 0;
  // %n counts the characters consumed, so trailing text fails; both separators must be the same
  // and be - or /.
  if (std::sscanf(text.c_str(), "%d%c%d%c%d%n", &a, &s1, &b, &s2, &c, &used) != 5 ||
      used != static_cast<int>(text.size()) || s1 != s2 || (s1 != '-' && s1 != '/')) {
    return false;
  }
  // A separator at index 4 means a four-digit year comes first: "1990-1-5" and "1/5/1990" both
  // give 1990-01-05.
  const bool yearFirst = text.find(s1) == 4;
  char iso[16];
  std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", yearFirst ? a : c, yearFirst ? b : a, yearFirst ? c : b);
  return FieldValue::ParseDate(iso, date);
}

// Jet writes date constants between "#" (#1990-1-5#, #1/5/1990#); the databases keep
// dates as "YYYY-MM-DD" text, so outside quotes each such constant becomes that text.
std::string WithDateTexts(const std::string& sql) {
  std::string out;
  // The character that ends the string literal or bracketed name being skipped, 0 outside them; a
  // # inside them is left alone.
  char closing = 0;
  for (size_t i = 0; i < sql.size(); ++i) {
    const char c = sql[i];
    if (closing) {
      if (c == closing) closing = 0;
    } else if (c == '\'' || c == '"') {
      closing = c;
    } else if (c == '[') {
      closing = ']';
    } else if (c == '#') {
      const size_t end = sql.find('#', i + 1);
      Date date;
      // A # with no closing # or no valid date between is copied as it is, and scanning goes on
      // after it; e.g. x > #1/5/1990# becomes x > '1990-01-05'.
      if (end != std::string::npos && JetDate(sql.substr(i + 1, end - i - 1), date)) {
        char text[16];
        std::snprintf(text, sizeof text, "'%04d-%02d-%02d'", date.year, date.month, date.day);
        out += text;
        i = end;
        continue;
      }
    }
    out += c;
  }
  return out;
}

bool OnlyBlanksOrSemicolons(const char* text) {
  // Checks the text after the first statement: trailing blanks and semicolons pass, and a second
  // statement does not.
  for (; *text; ++text) {
    if (*text != ';' && !std::isspace(static_cast<unsigned char>(*text))) return false;
  }
  return true;
}

class SqliteDatabase : public Database {
 public:
  SqliteDatabase(Handle file, SqliteConnection db) : file_(std::move(file)), db_(std::move(db)) {}

  QueryResult Query(const std::wstring& sql) override {
    const std::string text = WithDateTexts(ToUtf8(sql));
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    // The length includes the terminating NUL, which SQLite documents as a small gain when the
    // text is NUL-terminated.
    if (sqlite3_prepare_v2(db_.get(), text.c_str(), static_cast<int>(text.size()) + 1, &raw, &tail) !=
        SQLITE_OK) {
      throw DataError(FromUtf8(sqlite3_errmsg(db_.get())));
    }
    Statement statement(raw);
    // SQLITE_OK with no statement means the text held only blanks or comments.
    if (!statement) throw DataError(L"查询语句是空的。");
    if (!OnlyBlanksOrSemicolons(tail)) throw DataError(L"一次只能执行一条查询语句。");
    const int columns = sqlite3_column_count(raw);
    // Statements that would write, and statements without result columns, are refused here before
    // any step.
    if (!sqlite3_stmt_readonly(raw) || columns == 0) throw DataError(L"只能执行查询语句，数据库是只读的。");

    QueryResult result;
    std::vector<bool> dateColumns;
    for (int c = 0; c < columns; ++c) {
      result.names.push_back(FromUtf8(sqlite3_column_name(raw, c)));
      dateColumns.push_back(IsDateType(sqlite3_column_decltype(raw, c)));
    }
    int step;
    // All rows are read now, and the statement is finalized when this returns or throws, so the
    // result holds no SQLite state.
    while ((step = sqlite3_step(raw)) == SQLITE_ROW) {
      std::vector<FieldValue>& row = result.rows.emplace_back();
      row.reserve(columns);
      for (int c = 0; c < columns; ++c) row.push_back(ReadValue(raw, c, dateColumns[c]));
    }
    // An error after some rows throws, and the rows read so far are dropped with result.
    if (step != SQLITE_DONE) throw DataError(FromUtf8(sqlite3_errmsg(db_.get())));
    return result;
  }

 private:
  Handle file_;  // keeps others out of the file while the database is open
  // Declared after file_, so it closes before the file handle is released.
  SqliteConnection db_;
};

[[noreturn]] void FileError(const std::wstring& path, DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      throw DataError(L"找不到数据库文件“" + path + L"”。");
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      throw DataError(L"数据库文件“" + path + L"”已被独占打开，不能再打开。");
    default:
      throw DataError(L"不能读取数据库文件“" + path + L"”（错误 " + std::to_wstring(error) + L"）。");
  }
}

[[noreturn]] void NotADatabase(const std::wstring& path, const std::wstring& detail) {
  throw DataError(L"文件“" + path + L"”已损坏或不是数据库（" + detail + L"）。");
}

// Reads the whole file into memory that SQLite takes over.
unsigned char* ReadWholeFile(HANDLE file, const std::wstring& path, sqlite3_int64& size) {
  LARGE_INTEGER length{};
  if (!GetFileSizeEx(file, &length)) FileError(path, GetLastError());
  // A database smaller than one page, or too large for this process, cannot be one we open.
  if (length.QuadPart < 512) NotADatabase(path, L"file is not a database");
  if (length.QuadPart > kLargestDatabase) throw DataError::TooLarge(path);
  size = length.QuadPart;
  auto* buffer = static_cast<unsigned char*>(sqlite3_malloc64(size));
  if (!buffer) throw DataError::OutOfMemory(path);
  for (sqlite3_int64 done = 0; done < size;) {
    DWORD read = 0;
    // ReadFile takes a DWORD count, so the file is read in pieces of at most 16 MiB (1 << 24).
    const DWORD want = static_cast<DWORD>(std::min<sqlite3_int64>(size - done, 1 << 24));
    // A successful read of zero bytes before the full size also counts as failure, so a file that
    // shrinks cannot keep the loop running.
    if (!ReadFile(file, buffer + done, want, &read, nullptr) || read == 0) {
      const DWORD error = GetLastError();
      sqlite3_free(buffer);
      FileError(path, error);
    }
    done += read;
  }
  return buffer;
}

}  // namespace

std::unique_ptr<Database> OpenDatabase(const std::wstring& path, bool exclusive) {
  // With exclusive, nothing is shared, so any other open fails with a sharing violation; otherwise
  // others may read but not write while the database is open.
  Handle file(CreateFileA(ToAnsi(path).c_str(), GENERIC_READ, exclusive ? 0 : FILE_SHARE_READ, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) FileError(path, GetLastError());
  sqlite3_int64 size = 0;
  unsigned char* image = ReadWholeFile(file.get(), path, size);

  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr);
  // Wrapped at once, so the connection SQLite returned is closed on every throw below, including
  // when opening failed.
  SqliteConnection db(raw);
  if (opened != SQLITE_OK) {
    sqlite3_free(image);
    throw DataError(L"不能建立数据库连接。");
  }
  // SQLite frees the image with the connection, or at once when this fails.
  if (sqlite3_deserialize(raw, "main", image, size, size,
                          SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) != SQLITE_OK) {
    NotADatabase(path, FromUtf8(sqlite3_errmsg(raw)));
  }
  // The first read of the schema tells whether the bytes are a database at all.
  if (sqlite3_exec(raw, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) != SQLITE_OK) {
    NotADatabase(path, FromUtf8(sqlite3_errmsg(raw)));
  }
  // Registers year, month and day with their index 0 to 2 as user data, which DatePart reads back.
  for (intptr_t part = 0; part < 3; ++part) {
    static const char* const names[] = {"year", "month", "day"};
    sqlite3_create_function_v2(raw, names[part], 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                               reinterpret_cast<void*>(part), DatePart, nullptr, nullptr, nullptr);
  }
  return std::make_unique<SqliteDatabase>(std::move(file), std::move(db));
}

}  // namespace albrix

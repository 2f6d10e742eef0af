#pragma once
// The one seam between the data layer and the database engine. Connections and record sets
// speak only to this interface; OpenDatabase, defined next to the engine, picks the engine.
#include <memory>
#include <string>
#include <vector>

#include "FieldValue.h"

namespace albrix {

// Every row of one query, read at once: the record set's count is then exact and it can
// move to any position.
struct QueryResult {
  std::vector<std::wstring> names;
  std::vector<std::vector<FieldValue>> rows;
};

// The largest database file the engine reads into this 32-bit process.
constexpr long long kLargestDatabase = 0x40000000;

class Database {
 public:
  virtual ~Database() = default;
  // Runs one read-only statement; DataError with the engine's description otherwise.
  virtual QueryResult Query(const std::wstring& sql) = 0;
};

// Opens a database file for reading. Exclusive: no other process, and no second
// connection, can open the file until the database is destroyed. DataError when the file
// is missing, in use or not a database.
std::unique_ptr<Database> OpenDatabase(const std::wstring& path, bool exclusive);

}  // namespace albrix

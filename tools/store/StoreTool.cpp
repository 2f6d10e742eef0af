// albrix-store: makes the album's databases from text.
//   albrix-store database OUT.db [--pictures DIR] TABLE=FILE.tsv...
//       a new database with one table per TSV file (see TsvTable.h). In BLOB columns a
//       cell names a picture file in DIR, "x:" followed by hexadecimal digits gives the
//       bytes themselves, and an empty cell gives no bytes.
//   albrix-store pack DATABASE STORED
//       the stored catalogue file of a database (PackDataFile.h).
#include <sqlite3.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "PackDataFile.h"
#include "TsvTable.h"

namespace albrix {
namespace {

// Reads the whole file as raw bytes; an empty file gives an empty string, and a file that cannot
// be opened throws with its path.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Truncates any existing file; a stream that failed to open also fails the write, so the one check
// reports both cases.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    throw std::runtime_error("cannot write " + path);
  }
}

std::string Upper(std::string text) {
  // The cast to unsigned char keeps UTF-8 bytes out of the negative range that std::toupper does
  // not accept; this lets declarations match whatever their case.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Each pair of digits becomes one byte, so "0aff" gives the two bytes 0x0A and 0xFF. A pair with
// no leading hexadecimal digit makes std::stoi throw, and AddTable then reports the row and
// column.
std::string HexBytes(const std::string& hex) {
  if (hex.size() % 2) throw std::runtime_error("odd hexadecimal bytes: x:" + hex);
  std::string bytes;
  for (size_t i = 0; i < hex.size(); i += 2) bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

// Deletes any file at the path first, so each run builds a new database; the destructor closes the
// connection however MakeDatabase ends.
struct Database {
  sqlite3* db = nullptr;
  explicit Database(const std::string& path) {
    std::remove(path.c_str());
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) throw std::runtime_error("cannot create " + path);
  }
  ~Database() { sqlite3_close(db); }
  void Exec(const std::string& sql) {
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
      throw std::runtime_error(sqlite3_errmsg(db) + std::string(" in: ") + sql);
    }
  }
};

// The kind of value is chosen by substrings of the upper-cased declaration, tested in order: a
// Null cell binds NULL; then "INT", so "INTEGER PRIMARY KEY" and even "POINT" bind as 64-bit
// integers; then "REAL" or "DOUBLE"; then "BLOB"; and anything else, including an empty
// declaration, binds as text. Text that does not parse makes std::stoll or std::stod throw.
void BindCell(sqlite3_stmt* insert, int index, const TsvColumn& column, const TsvCell& cell,
              const std::string& pictures) {
  const std::string type = Upper(column.declaration);
  if (!cell) {
    sqlite3_bind_null(insert, index);
  } else if (type.find("INT") != std::string::npos) {
    sqlite3_bind_int64(insert, index, std::stoll(*cell));
  } else if (type.find("REAL") != std::string::npos || type.find("DOUBLE") != std::string::npos) {
    sqlite3_bind_double(insert, index, std::stod(*cell));
  } else if (type.find("BLOB") != std::string::npos) {
    // An empty cell gives a zero-length blob, not Null, because Null is written as \N. Any other
    // cell without the "x:" prefix is a file name relative to the pictures folder.
    const std::string bytes = cell->empty()               ? std::string()
                              : cell->rfind("x:", 0) == 0 ? HexBytes(cell->substr(2))
                                                          : ReadFile(pictures + "/" + *cell);
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which it needs because `bytes` ends with this
    // block.
    sqlite3_bind_blob(insert, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
  } else {
    sqlite3_bind_text(insert, index, cell->data(), static_cast<int>(cell->size()), SQLITE_TRANSIENT);
  }
}

void AddTable(Database& database, const std::string& name, const TsvTable& table, const std::string& pictures) {
  // Table and column names are put in double quotes, so names with blanks or non-ASCII letters
  // such as 名称 are accepted. Three columns give "VALUES (?, ?, ?)".
  std::string create = "CREATE TABLE \"" + name + "\" (", insert = "INSERT INTO \"" + name + "\" VALUES (";
  for (size_t c = 0; c < table.columns.size(); ++c) {
    create += (c ? ", \"" : "\"") + table.columns[c].name + "\" " + table.columns[c].declaration;
    insert += c ? ", ?" : "?";
  }
  database.Exec(create + ")");
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(database.db, (insert + ")").c_str(), -1, &raw, nullptr) != SQLITE_OK) {
    throw std::runtime_error(sqlite3_errmsg(database.db));
  }
  // Finalizes the statement even when binding or stepping throws.
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
  for (size_t r = 0; r < table.rows.size(); ++r) {
    const std::vector<TsvCell>& row = table.rows[r];
    for (size_t c = 0; c < row.size(); ++c) {
      try {
        // SQLite numbers its parameters from 1. ReadTsvTable has already made every row as wide as
        // the header.
        BindCell(raw, static_cast<int>(c + 1), table.columns[c], row[c], pictures);
      } catch (const std::exception& error) {
        // Row numbers count data rows from 1, not file lines.
        throw std::runtime_error(name + " row " + std::to_string(r + 1) + " column " + table.columns[c].name + ": " +
                                 error.what());
      }
    }
    if (sqlite3_step(raw) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(database.db));
    // Resets the statement so it can run again for the next row; every column is bound again, so
    // no value carries over.
    sqlite3_reset(raw);
  }
}

// argv[2] is the output file. All tables are built in one transaction, and an exception leaves
// before COMMIT. "--pictures" applies only to the tables listed after it, and the default is the
// current folder. A "--pictures" given as the last argument falls through to the TABLE=FILE check
// and throws.
int MakeDatabase(int argc, char** argv) {
  Database database(argv[2]);
  std::string pictures = ".";
  database.Exec("BEGIN");
  for (int i = 3; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--pictures" && i + 1 < argc) {
      pictures = argv[++i];
      continue;
    }
    const size_t equals = argument.find('=');
    if (equals == std::string::npos) throw std::runtime_error("expected TABLE=FILE.tsv, got " + argument);
    AddTable(database, argument.substr(0, equals), ReadTsvTable(argument.substr(equals + 1)), pictures);
  }
  database.Exec("COMMIT");
  return 0;
}

}  // namespace
}  // namespace albrix

// Exits with 0 on success, 2 after printing the usage, and 1 after any exception. "database" needs
// an output file and at least one more argument, and "pack" needs exactly two.
int main(int argc, char** argv) {
  try {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "database" && argc >= 4) return albrix::MakeDatabase(argc, argv);
    if (command == "pack" && argc == 4) {
      albrix::WriteFile(argv[3], albrix::PackDataFile(albrix::ReadFile(argv[2])));
      return 0;
    }
    std::cerr << "usage: albrix-store database OUT.db [--pictures DIR] TABLE=FILE.tsv...\n"
                 "       albrix-store pack DATABASE STORED\n";
    return 2;
  } catch (const std::exception& error) {
    std::cerr << "albrix-store: " << error.what() << "\n";
    return 1;
  }
}

#pragma once
// A table in tab-separated UTF-8 text. The first line declares the columns, each cell a
// column name and its SQL declaration ("id INTEGER PRIMARY KEY", "名称 TEXT"); every
// further line is a row. In cells, \t \r \n and \\ stand for tab, CR, LF and backslash, and
// a cell of exactly \N is Null. Blank lines are skipped.
#include <optional>
#include <string>
#include <vector>

namespace albrix {

struct TsvColumn {
  std::string name;
  std::string declaration;  // the rest of the header cell, e.g. "INTEGER PRIMARY KEY"
};

using TsvCell = std::optional<std::string>;  // nullopt for Null

struct TsvTable {
  std::vector<TsvColumn> columns;
  std::vector<std::vector<TsvCell>> rows;
};

// Throws std::runtime_error naming the file and line for a row of the wrong width.
TsvTable ReadTsvTable(const std::string& path);

}  // namespace albrix

/*
 * Reads a TSV file line by line. The first non-blank line becomes the column list, and each later
 * non-blank line becomes a row of unescaped cells whose count must equal the header's.
 */
#include "TsvTable.h"

#include <fstream>
#include <stdexcept>

namespace albrix {
namespace {

// Always gives at least one cell, and n tabs give n+1 cells, so "a\t\tb" gives "a", "" and "b".
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> cells(1);
  for (char c : line) {
    if (c == '\t') {
      cells.emplace_back();
    } else {
      cells.back().push_back(c);
    }
  }
  return cells;
}

// Only a whole cell of \N is Null, so "\Nx" gives "Nx". A backslash before any other character
// keeps that character, and a backslash at the very end stays as it is.
TsvCell Unescape(const std::string& cell) {
  if (cell == "\\N") return std::nullopt;
  std::string text;
  for (size_t i = 0; i < cell.size(); ++i) {
    if (cell[i] != '\\' || i + 1 == cell.size()) {
      text.push_back(cell[i]);
      continue;
    }
    switch (cell[++i]) {
      case 't': text.push_back('\t'); break;
      case 'r': text.push_back('\r'); break;
      case 'n': text.push_back('\n'); break;
      default: text.push_back(cell[i]); break;
    }
  }
  return text;
}

}  // namespace

TsvTable ReadTsvTable(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  TsvTable table;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // Drops the CR of CRLF line ends.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::vector<std::string> cells = SplitTabs(line);
    if (table.columns.empty()) {
      for (const std::string& cell : cells) {
        // The header cell splits at its first blank: "id INTEGER PRIMARY KEY" gives name "id" and
        // declaration "INTEGER PRIMARY KEY"; a cell with no blank gets an empty declaration.
        const size_t blank = cell.find(' ');
        table.columns.push_back({cell.substr(0, blank), blank == std::string::npos ? "" : cell.substr(blank + 1)});
      }
      continue;
    }
    // `number` counts blank lines too, so the message names the real line of the file.
    if (cells.size() != table.columns.size()) {
      throw std::runtime_error(path + ":" + std::to_string(number) + ": " + std::to_string(cells.size()) +
                               " cells, the header has " + std::to_string(table.columns.size()));
    }
    std::vector<TsvCell>& row = table.rows.emplace_back();
    for (const std::string& cell : cells) row.push_back(Unescape(cell));
  }
  return table;
}

}  // namespace albrix

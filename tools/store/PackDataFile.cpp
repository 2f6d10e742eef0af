/*
 * Stores a database as its trailing L mod 8 bytes, then its eight equal blocks from last to first.
 */
#include "PackDataFile.h"

namespace albrix {

std::string PackDataFile(const std::string& database) {
  const size_t tail = database.size() % 8;
  const size_t block = (database.size() - tail) / 8;
  std::string stored = database.substr(8 * block);
  for (size_t k = 0; k < 8; ++k) stored += database.substr((7 - k) * block, block);
  return stored;
}

}  // namespace albrix

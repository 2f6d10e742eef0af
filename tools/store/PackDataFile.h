#pragma once
// The storing rule of catalogue files, the inverse of the album's restore: a database of L
// bytes, with d = L mod 8 and block size c = (L - d) / 8, is stored as its last d bytes,
// then its blocks 7, 6, ..., 0.
#include <string>

namespace albrix {

std::string PackDataFile(const std::string& database);

}  // namespace albrix

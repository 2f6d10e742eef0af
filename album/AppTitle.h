#pragma once
#include <string>

namespace albrix {

// The title of the album's windows and message boxes: the product name of the program's
// version block, a blank, and major.minor ("Albrix 1.0").
std::wstring GetAppTitle();

}  // namespace albrix

/*
 * Reads the running program's version block on each call and formats its product name with the two
 * version numbers.
 */
#include "AppTitle.h"

#include "VersionBlock.h"

namespace albrix {

std::wstring GetAppTitle() {
  VersionBlock version = VersionBlock::OfProgram();
  return version.productName + L" " + std::to_wstring(version.major) + L"." + std::to_wstring(version.minor);
}

}  // namespace albrix

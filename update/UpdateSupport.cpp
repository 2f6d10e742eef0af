#include "UpdateSupport.h"

namespace albrix {

std::wstring AddBackslash(const std::wstring& path) {
  if (!path.empty() && path.back() == L'\\') return path;
  return path + L'\\';
}

bool SameVersion(const std::wstring& version1, const std::wstring& version2) {
  // Splitting both at "." and comparing part by part is comparing the texts whole.
  return version1 == version2;
}

}  // namespace albrix

#pragma once
// The version block (VERSIONINFO) of a program file: product name, major and minor
// version, revision and legal notice (LegalCopyright). The file version a.b.c.d gives
// major a, minor b and revision d.
#include <string>

namespace albrix {

struct VersionBlock {
  std::wstring productName;
  std::wstring legalCopyright;
  int major = 0;
  int minor = 0;
  int revision = 0;

  static VersionBlock OfFile(const std::wstring& path);
  static VersionBlock OfProgram();
};

}  // namespace albrix

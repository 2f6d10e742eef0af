/*
 * Reads a file's version resource into a buffer, then takes the fixed file version numbers and two
 * string entries from it. A missing or unreadable resource leaves the zero defaults and empty
 * strings.
 */
#include "VersionBlock.h"

#include <windows.h>

#include <cwchar>
#include <vector>

namespace albrix {

namespace {

std::wstring StringOf(const std::vector<BYTE>& block, const wchar_t* language, const wchar_t* name) {
  std::wstring key = std::wstring(L"\\StringFileInfo\\") + language + L"\\" + name;
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block.data(), key.c_str(), &value, &length) || !value || length == 0) return {};
  // wcsnlen bounds the copy by the reported length and stops at the first terminator, so a
  // trailing terminator is not kept.
  return std::wstring(static_cast<const wchar_t*>(value), wcsnlen(static_cast<const wchar_t*>(value), length));
}

}  // namespace

VersionBlock VersionBlock::OfFile(const std::wstring& path) {
  VersionBlock version;
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  if (size == 0) return version;
  std::vector<BYTE> block(size);
  if (!GetFileVersionInfoW(path.c_str(), 0, size, block.data())) return version;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) && fixed) {
    version.major = HIWORD(fixed->dwFileVersionMS);
    version.minor = LOWORD(fixed->dwFileVersionMS);
    version.revision = LOWORD(fixed->dwFileVersionLS);
  }
  struct Translation {
    WORD language, codePage;
  }* translations = nullptr;
  // This built-in key is used when the file has no translation table. Otherwise the first entry's
  // language and code page become eight hex digits.
  wchar_t language[9] = L"080404b0";
  if (VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations), &length) &&
      translations && length >= sizeof(Translation))
    swprintf(language, 9, L"%04x%04x", translations->language, translations->codePage);
  version.productName = StringOf(block, language, L"ProductName");
  version.legalCopyright = StringOf(block, language, L"LegalCopyright");
  return version;
}

VersionBlock VersionBlock::OfProgram() {
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  return OfFile(std::wstring(path, n));
}

}  // namespace albrix

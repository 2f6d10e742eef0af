#include "ResourceString.h"

namespace albrix {

std::optional<std::wstring> LoadResourceString(HMODULE module, UINT id, LANGID language) {
  // Strings are stored sixteen to a block, each as its length followed by its characters.
  HRSRC block = FindResourceExW(module, reinterpret_cast<LPCWSTR>(RT_STRING),
                                MAKEINTRESOURCEW(id / 16 + 1), language);
  if (!block) return std::nullopt;
  HGLOBAL loaded = LoadResource(module, block);
  const auto* at = loaded ? static_cast<const WCHAR*>(LockResource(loaded)) : nullptr;
  if (!at) return std::nullopt;
  const WCHAR* end = at + SizeofResource(module, block) / sizeof(WCHAR);
  for (UINT i = 0; i < id % 16; ++i) {
    if (at >= end) return std::nullopt;
    at += 1 + *at;
  }
  if (at >= end || *at == 0 || at + 1 + *at > end) return std::nullopt;
  return std::wstring(at + 1, *at);
}

}  // namespace albrix

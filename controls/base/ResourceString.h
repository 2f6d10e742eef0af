#pragma once
// A string of a module's string table in one language, whatever the thread's own language.
#include <windows.h>

#include <optional>
#include <string>

namespace albrix {

std::optional<std::wstring> LoadResourceString(HMODULE module, UINT id, LANGID language);

}  // namespace albrix

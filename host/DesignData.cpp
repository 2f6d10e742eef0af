/*
 * Reads the form design text, stored as a UTF-8 RCDATA resource, into DesignData, and offers
 * lookups that turn its text values into numbers and booleans. Parse walks the text line by line.
 * Form and Part lines open a section, key = value lines land in the current section, and keys that
 * start with a dot go to the last part's saved values, the set a hosted control loads its
 * properties from.
 */
#include "DesignData.h"

#include <cwctype>
#include <stdexcept>

namespace albrix {

namespace {

std::wstring_view Trim(std::wstring_view s) {
  while (!s.empty() && std::iswspace(s.front())) s.remove_prefix(1);
  while (!s.empty() && std::iswspace(s.back())) s.remove_suffix(1);
  return s;
}

std::wstring Unescape(std::wstring_view s) {
  std::wstring out;
  for (size_t i = 0; i < s.size(); ++i) {
    // Only a backslash followed by n becomes a line break, written as CR LF; any other backslash
    // is kept as it is.
    if (s[i] == L'\\' && i + 1 < s.size() && s[i + 1] == L'n') {
      out += L"\r\n";
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::wstring Utf8ToWide(std::string_view bytes) {
  // A leading UTF-8 byte order mark is dropped. The first call sizes the output and the second
  // fills it.
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  if (bytes.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring text(n, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), n);
  return text;
}

}  // namespace

// The first entry with the key wins. The result refers either into values or to the fallback, so
// the caller must keep whichever one it gets alive.
const std::wstring& ValueOf(const DesignValues& values, std::wstring_view key, const std::wstring& fallback) {
  for (const auto& [k, v] : values)
    if (k == key) return v;
  return fallback;
}

long ParseLong(std::wstring_view text, long fallback) {
  text = Trim(text);
  // A trailing & is dropped, and what remains must be wholly a number: " 12& " reads 12, "12px"
  // reads the fallback and "&HFF" reads 255.
  if (!text.empty() && text.back() == L'&') text.remove_suffix(1);
  if (text.empty()) return fallback;
  try {
    size_t used = 0;
    long value;
    if (text.size() > 2 && text[0] == L'&' && (text[1] == L'H' || text[1] == L'h')) {
      std::wstring digits(text.substr(2));
      // Hexadecimal goes through stoul and a cast, so where long is 32 bits, as on Windows,
      // &HFFFFFFFF reads -1.
      value = static_cast<long>(std::stoul(digits, &used, 16));
      return used == digits.size() ? value : fallback;
    }
    std::wstring digits(text);
    value = std::stol(digits, &used, 10);
    return used == digits.size() ? value : fallback;
  } catch (const std::logic_error&) {
    return fallback;
  }
}

long LongOf(const DesignValues& values, std::wstring_view key, long fallback) {
  static const std::wstring none;
  const std::wstring& v = ValueOf(values, key, none);
  return ParseLong(v, fallback);
}

bool BoolOf(const DesignValues& values, std::wstring_view key, bool fallback) {
  static const std::wstring none;
  const std::wstring& v = ValueOf(values, key, none);
  // A missing key reads as empty text, which matches neither list and so gives the fallback.
  if (v == L"True" || v == L"true" || v == L"-1" || v == L"1") return true;
  if (v == L"False" || v == L"false" || v == L"0") return false;
  return fallback;
}

DesignData DesignData::Parse(std::wstring_view text) {
  DesignData data;
  DesignValues* current = nullptr;
  while (!text.empty()) {
    size_t end = text.find(L'\n');
    // Trimming also removes the CR of CR LF line ends.
    std::wstring_view line = Trim(text.substr(0, end));
    text.remove_prefix(end == std::wstring_view::npos ? text.size() : end + 1);
    if (line.empty() || line[0] == L'#') continue;
    if (line.substr(0, 5) == L"Form ") {
      data.formName = std::wstring(Trim(line.substr(5)));
      current = &data.form;
      continue;
    }
    if (line.substr(0, 5) == L"Part ") {
      std::wstring_view rest = Trim(line.substr(5));
      size_t space = rest.find(L' ');
      DesignPart part;
      std::wstring_view name = rest.substr(0, space);
      // "Part List(2) ListBox" gives name List, index 2 and kind ListBox; an index that is not a
      // number becomes -1, and a line with no kind leaves kind empty.
      part.kind = std::wstring(space == std::wstring_view::npos ? L"" : Trim(rest.substr(space)));
      size_t open = name.find(L'(');
      if (open != std::wstring_view::npos && name.back() == L')') {
        part.index = static_cast<int>(ParseLong(name.substr(open + 1, name.size() - open - 2), -1));
        name = name.substr(0, open);
      }
      part.name = std::wstring(name);
      data.parts.push_back(std::move(part));
      // current is taken after the push_back, so it points at the new part even when the vector
      // has reallocated.
      current = &data.parts.back().values;
      continue;
    }
    size_t eq = line.find(L'=');
    if (eq == std::wstring_view::npos) continue;
    std::wstring_view key = Trim(line.substr(0, eq));
    std::wstring_view raw = Trim(line.substr(eq + 1));
    // Quotes are stripped only when both ends have one, and the trim happens before, so spaces
    // inside the quotes are kept.
    if (raw.size() >= 2 && raw.front() == L'"' && raw.back() == L'"') raw = raw.substr(1, raw.size() - 2);
    std::wstring value = Unescape(raw);
    // A dotted key goes, without its dot, to the last part's saved values; with no part yet it
    // stays under its dotted name in the current section. Lines before any section are dropped.
    if (!key.empty() && key[0] == L'.' && !data.parts.empty()) {
      data.parts.back().saved.emplace_back(std::wstring(key.substr(1)), std::move(value));
    } else if (current) {
      current->emplace_back(std::wstring(key), std::move(value));
    }
  }
  return data;
}

DesignData DesignData::FromResource(HMODULE module, const wchar_t* name) {
  // Type 10 is RT_RCDATA; a missing or unloadable resource gives an empty DesignData.
  HRSRC found = FindResourceW(module, name, MAKEINTRESOURCEW(10));  // RT_RCDATA
  if (!found) return {};
  HGLOBAL loaded = LoadResource(module, found);
  const char* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
  if (!bytes) return {};
  // The length comes from SizeofResource, so the data needs no terminator.
  return Parse(Utf8ToWide(std::string_view(bytes, SizeofResource(module, found))));
}

}  // namespace albrix

/*
 * Turns a page's raw bytes into UTF-8 text. PageToUtf8 picks a code page from the HTTP charset,
 * then from the charset MetaCharset finds in the page's head, then the system's, and CodePage maps
 * each name through its table. Both charset readers search lowercased text through Lower and
 * CharsetAfter.
 */
#include "PageText.h"

#include <windows.h>

#include <algorithm>
#include <cctype>

#include "Utf8.h"

namespace albrix {

namespace {

std::string Lower(std::string s) {
  // The cast to unsigned char keeps bytes above 127 out of tolower's undefined negative range.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The value after "charset=" at `at` in `text`, up to a quote, blank, semicolon or '>'.
std::string CharsetAfter(const std::string& text, std::size_t at) {
  // Leading quotes and blanks are skipped, so a quoted value gives the same name as a bare one.
  std::size_t b = at;
  while (b < text.size() && (text[b] == '"' || text[b] == '\'' || text[b] == ' ')) ++b;
  std::size_t e = b;
  while (e < text.size() && (std::isalnum(static_cast<unsigned char>(text[e])) || text[e] == '-' || text[e] == '_' ||
                             text[e] == '.' || text[e] == ':'))
    ++e;
  return Lower(text.substr(b, e - b));
}

UINT CodePage(const std::string& charset) {
  static const struct {
    const char* name;
    UINT codePage;
  } kCharsets[] = {
      {"utf-8", CP_UTF8},      {"utf8", CP_UTF8},      {"gbk", 936},         {"gb2312", 936},
      {"x-gbk", 936},          {"cp936", 936},         {"windows-936", 936}, {"gb18030", 54936},
      {"big5", 950},           {"shift_jis", 932},     {"shift-jis", 932},   {"euc-kr", 949},
      {"ks_c_5601-1987", 949}, {"iso-8859-1", 1252},   {"latin1", 1252},     {"us-ascii", 1252},
      {"windows-1252", 1252},  {"windows-1251", 1251}, {"koi8-r", 20866},    {"utf-16", 1200},
  };
  for (const auto& c : kCharsets)
    if (charset == c.name) return c.codePage;
  // 0 means no name matched, an empty name included, and PageToUtf8 then falls back to the next
  // source.
  return 0;
}

}  // namespace

std::string ContentTypeCharset(const std::string& contentType) {
  std::string lower = Lower(contentType);
  std::size_t at = lower.find("charset=");
  // Example: "text/html; charset=GBK" is lowercased and "charset=" is found; the value starts 8
  // characters later, giving "gbk".
  return at == std::string::npos ? std::string() : CharsetAfter(lower, at + 8);
}

std::string MetaCharset(const std::string& bytes) {
  // Only the first 8192 bytes are searched, so a declaration later in the page is not seen.
  const std::string head = Lower(bytes.substr(0, std::min<std::size_t>(bytes.size(), 8192)));
  std::size_t at = 0;
  while ((at = head.find("<meta", at)) != std::string::npos) {
    std::size_t end = head.find('>', at);
    if (end == std::string::npos) end = head.size();
    std::size_t charset = head.find("charset=", at);
    // A charset= beyond this element's '>' belongs to a later element and is left to a later turn
    // of the loop; an empty value also moves on.
    if (charset != std::string::npos && charset < end) {
      std::string name = CharsetAfter(head, charset + 8);
      if (!name.empty()) return name;
    }
    at = end;
  }
  return {};
}

std::string PageToUtf8(const std::string& bytes, const std::string& httpCharset) {
  UINT codePage = CodePage(httpCharset);
  if (!codePage) codePage = CodePage(MetaCharset(bytes));
  if (!codePage) codePage = GetACP();
  if (bytes.empty()) return {};
  if (codePage == 1200) {
    // Bytes are copied straight in as UTF-16 code units, and an odd last byte is left out, so 7
    // bytes give 3 characters.
    std::wstring wide(bytes.size() / 2, L'\0');
    std::copy_n(bytes.data(), wide.size() * 2, reinterpret_cast<char*>(wide.data()));
    if (!wide.empty() && wide[0] == 0xFEFF) wide.erase(0, 1);
    return ToUtf8(wide);
  }
  const int size = static_cast<int>(bytes.size());
  int n = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
  // A code page the platform cannot convert from makes the size query give 0, so the system code
  // page is tried instead.
  if (n <= 0) {
    codePage = GetACP();
    n = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
  }
  std::wstring wide(static_cast<std::size_t>(std::max(n, 0)), L'\0');
  if (n > 0) MultiByteToWideChar(codePage, 0, bytes.data(), size, wide.data(), n);
  if (!wide.empty() && wide[0] == 0xFEFF) wide.erase(0, 1);
  return ToUtf8(wide);
}

}  // namespace albrix

#pragma once
// URL references resolved against a base URL as RFC 3986 section 5 has it.
#include <string>

namespace albrix {

// The scheme in lower case ("http", "about"), or empty when the text has none.
std::wstring UrlScheme(const std::wstring& url);
// `reference` resolved against the absolute `base`; an absolute reference stays as it is.
std::wstring ResolveUrl(const std::wstring& base, const std::wstring& reference);

}  // namespace albrix

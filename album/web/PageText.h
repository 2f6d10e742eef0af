#pragma once
// A page's bytes made UTF-8 for the parser: decoded with the charset of the HTTP header,
// else of a META element, else the system code page, by the platform's conversion.
// Bytes invalid in that charset become replacement characters; they never stop a page.
#include <string>

namespace albrix {

// The charset parameter of a Content-Type value ("text/html; charset=GBK"), or empty.
std::string ContentTypeCharset(const std::string& contentType);
// The charset a META element of the page declares (charset= or http-equiv content), or empty.
std::string MetaCharset(const std::string& bytes);
std::string PageToUtf8(const std::string& bytes, const std::string& httpCharset);

}  // namespace albrix

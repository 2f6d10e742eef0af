#pragma once
// Where the maker's web server and its folders are, for the album program's online pages and
// for the updater: the one place a deployment sets them.
#include <windows.h>

#include <string>

namespace albrix::deployment {

// Scheme and host of the maker's web server, without a trailing "/". Over https the
// platform's internet layer verifies the server's certificate: the updater installs what
// it fetches from here.
inline constexpr wchar_t kWebServer[] = L"https://www.albrix.example";

// An environment variable of this name, when set, names another server (scheme and host)
// in place of kWebServer: a staging server, or the local server of the tests.
inline constexpr wchar_t kWebServerVariable[] = L"ALBRIX_WEB_SERVER";

// Folders on the server, each with its leading and trailing "/".
inline constexpr wchar_t kOnlineFolder[] = L"/product/albrix/ClientOnline/";
inline constexpr wchar_t kUpdateFolder[] = L"/product/albrix/updatefile/";

// Files in those folders.
inline constexpr wchar_t kPriceIndexPage[] = L"priceidx.htm";
inline constexpr wchar_t kInfoIndexPage[] = L"infoidx.htm";
inline constexpr wchar_t kVersionFile[] = L"Version.txt";

// The web server in use: kWebServer unless the environment names another.
inline std::wstring WebServer() {
  wchar_t value[1024];
  const DWORD length = GetEnvironmentVariableW(kWebServerVariable, value, ARRAYSIZE(value));
  if (length == 0 || length >= ARRAYSIZE(value)) return kWebServer;
  std::wstring server(value, length);
  while (!server.empty() && server.back() == L'/') server.pop_back();
  return server;
}

// The address of the server's root, which the updater's connection check asks for.
inline std::wstring WebServerRoot() { return WebServer() + L"/"; }

// Full address of a file in one of the server's folders.
inline std::wstring WebAddress(const wchar_t* folder, const std::wstring& file) { return WebServer() + folder + file; }

}  // namespace albrix::deployment

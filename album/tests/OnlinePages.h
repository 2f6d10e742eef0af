#pragma once
// The online pages of one test, served by the suite's HTTP server under a path of the test's
// own ("/t/NAME"), so tests running at the same time never share files. The pages are kept as
// UTF-8 text beside the tests and served GBK-encoded, as the maker's server does.
#include <gtest/gtest.h>
#include <shellapi.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "Deployment.h"
#include "support/Files.h"

#ifndef ONLINE_PAGES
#error ONLINE_PAGES names the folder of the fixture pages
#endif

namespace albrix::test {

class OnlinePages {
 public:
  OnlinePages() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    name_.assign(name.begin(), name.end());
    const std::string port = ReadBytes(ExeFolder() + L"test-http\\port");
    host_ = L"http://127.0.0.1:" + std::wstring(port.begin(), port.end());
    root_ = L"/t/" + name_;
    std::wstring folder = ExeFolder() + L"test-http\\files\\t";
    for (const std::wstring& part :
         {name_, std::wstring(L"product"), std::wstring(L"albrix"), std::wstring(L"ClientOnline")}) {
      CreateDirectoryW(folder.c_str(), nullptr);
      folder += L"\\" + part;
    }
    CreateDirectoryW(folder.c_str(), nullptr);
    folder_ = folder + L"\\";
    SetEnvironmentVariableW(deployment::kWebServerVariable, Server().c_str());
  }
  OnlinePages(const OnlinePages&) = delete;
  OnlinePages& operator=(const OnlinePages&) = delete;
  ~OnlinePages() {
    SetEnvironmentVariableW(deployment::kWebServerVariable, nullptr);
    std::wstring from = ExeFolder() + L"test-http\\files\\t\\" + name_;
    from.push_back(L'\0');
    SHFILEOPSTRUCTW op{};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    SHFileOperationW(&op);
  }

  // The server setting of this test: scheme, host and port, and the test's own path.
  std::wstring Server() const { return host_ + root_; }
  std::wstring Address(const std::wstring& file) const { return Server() + deployment::kOnlineFolder + file; }

  // Serves the fixture page `fixture` as `file` of the online folder, GBK-encoded, with
  // {SERVER}, {ROOT} and the test's own `more` placeholders put in; `charset` (when given)
  // goes out in the answer's header.
  void Serve(const std::wstring& file, const std::wstring& fixture, const char* charset = nullptr,
             const std::vector<std::pair<std::string, std::string>>& more = {}) const {
    std::string text = ReadBytes(std::wstring(L"" ONLINE_PAGES) + fixture);
    ASSERT_FALSE(text.empty()) << "no fixture page";
    Replace(text, "{SERVER}", Narrow(Server()));
    Replace(text, "{ROOT}", Narrow(root_));
    for (const auto& [placeholder, value] : more) Replace(text, placeholder, value);
    ASSERT_TRUE(WriteBytes(folder_ + file, Gbk(text)));
    if (charset)
      ASSERT_TRUE(WriteBytes(folder_ + file + L".charset", charset));
    else
      DeleteFileW((folder_ + file + L".charset").c_str());
  }
  // Answers `file` with a redirect to `target`.
  void Redirect(const std::wstring& file, const std::wstring& target) const {
    ASSERT_TRUE(WriteBytes(folder_ + file + L".redirect", Narrow(target)));
  }

 private:
  static std::string Narrow(const std::wstring& ascii) { return std::string(ascii.begin(), ascii.end()); }
  static void Replace(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
  }
  static std::string Gbk(const std::string& utf8) {
    std::wstring wide(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), int(wide.size()));
    std::string out(WideCharToMultiByte(936, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(936, 0, wide.data(), int(wide.size()), out.data(), int(out.size()), nullptr, nullptr);
    return out;
  }

  std::wstring name_, host_, root_, folder_;
};

}  // namespace albrix::test

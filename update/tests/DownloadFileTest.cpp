/*
 * Tests for DownloadFile that run against a local HTTP server started outside the test program;
 * the server writes its port into a file in test-http beside the executable. Each test puts bytes
 * on the server under a name of its own and downloads them with the fixture's shared download_
 * object, whose callbacks Record turns into a list of event lines. The test then compares that
 * list and the local file. The cases cover block sizes, missing lengths, server and network
 * failures, cancelling from a callback or through the message queue, a new transfer started from
 * the completion handler, argument checks, local open errors and the choice of server.
 */
#include "DownloadFile.h"

// Before windows.h, which would bring the older socket header.
#include <winsock2.h>

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "Deployment.h"
#include "PlatformError.h"
#include "ProcessProbe.h"
#include "support/ClosedPort.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace albrix {
namespace {

using Events = std::vector<std::wstring>;

// The prefix every network failure shows in these tests: the same number each time, then the
// description.
const std::wstring kFailed = L"failed -2147220504 ";

// Reproducible bytes, such as i = 1 giving 131 and i = 256 giving (33536 + 1) & 0xFF = 1; the i /
// 256 term makes each 256-byte block differ, so a misplaced block shows up.
std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 256) & 0xFF);
  return bytes;
}

// Every test talks to the suite's server (see http_server.py), which serves the folder
// test-http\files beside the test program.
class DownloadFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The server writes this file once it is listening; an empty read means every test must stop
    // here.
    const std::string port = test::ReadBytes(ServerFolder() + L"port");
    ASSERT_FALSE(port.empty()) << "the test HTTP server is not running";
    // Widening each char one by one is enough for the ASCII digits of a port.
    server_ = L"http://127.0.0.1:" + std::wstring(port.begin(), port.end()) + L"/";
    // Every test starts with the shared object's callbacks writing into events_.
    Record(download_);
  }
  void TearDown() override {
    // Served files are removed so the server's folder does not grow from one test to the next.
    for (const auto& name : served_) DeleteFileW((ServerFolder() + L"files\\" + name).c_str());
  }

  static std::wstring ServerFolder() { return test::ExeFolder() + L"test-http\\"; }

  // Puts `bytes` on the server under a name of this test's own; returns the name.
  std::wstring Serve(const std::string& bytes) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test's name plus the count served so far, e.g. "X0.bin" then "X1.bin", keeps names
    // unique within and across tests.
    const std::string name = std::string(info->name()) + std::to_string(served_.size()) + ".bin";
    served_.emplace_back(name.begin(), name.end());
    EXPECT_TRUE(test::WriteBytes(ServerFolder() + L"files\\" + served_.back(), bytes));
    return served_.back();
  }

  void Record(DownloadFile& download) {
    download.GetFileZise = [this](long size) { events_.push_back(L"size " + std::to_wstring(size)); };
    // BytesReceived gets the running total, not the block size, as the expected lists 4096, 8192,
    // 10000 show.
    download.BytesReceived = [this](long total) { events_.push_back(L"bytes " + std::to_wstring(total)); };
    download.DownloadComplate = [this] { events_.push_back(L"complete"); };
    download.DownloadCanceled = [this] { events_.push_back(L"canceled"); };
    download.DownloadFailed = [this](const std::wstring& description, long number) {
      events_.push_back(L"failed " + std::to_wstring(number) + L" " + description);
    };
  }

  std::wstring server_;
  std::vector<std::wstring> served_;
  test::TempFolder local_;
  DownloadFile download_{L"unused"};
  Events events_;
};

// 10000 = 4096 + 4096 + 1808, so the totals reported are 4096, 8192 and 10000.
TEST_F(DownloadFileTest, TenThousandBytesArriveInBlocksOf4096ThenComplete) {
  const std::string bytes = Pattern(10000);
  const std::wstring name = Serve(bytes);
  download_.Download(server_ + name, local_ / L"ten.bin");
  EXPECT_EQ(events_, (Events{L"size 10000", L"bytes 4096", L"bytes 8192", L"bytes 10000", L"complete"}));
  EXPECT_EQ(test::ReadBytes(local_ / L"ten.bin"), bytes);
}

TEST_F(DownloadFileTest, ServerSeesTheProgramNameAsAgent) {
  download_.Download(server_ + L"special/headers", local_ / L"headers.txt");
  EXPECT_EQ(events_.back(), L"complete");
  // The special/headers address sends back the request's headers, so the file shows the agent the
  // transfer sent.
  EXPECT_NE(test::ReadBytes(local_ / L"headers.txt").find("User-Agent: download_tests\n"), std::string::npos)
      << test::ReadBytes(local_ / L"headers.txt");
}

// A zero-length body gives no bytes event, yet the local file is still created.
TEST_F(DownloadFileTest, EmptyFileCompletesWithoutBytesAndLeavesAnEmptyFile) {
  const std::wstring name = Serve("");
  download_.Download(server_ + name, local_ / L"empty.bin");
  EXPECT_EQ(events_, (Events{L"size 0", L"complete"}));
  EXPECT_TRUE(test::FileExists(local_ / L"empty.bin"));
  EXPECT_EQ(test::ReadBytes(local_ / L"empty.bin"), "");
}

// Without Content-Length the announced size is 0, while the blocks and their totals still arrive.
TEST_F(DownloadFileTest, ResponseWithoutContentLengthAnnouncesZeroAndCompletes) {
  const std::string bytes = Pattern(5000);
  const std::wstring name = Serve(bytes);
  download_.Download(server_ + L"special/nolength/" + name, local_ / L"open.bin");
  EXPECT_EQ(events_, (Events{L"size 0", L"bytes 4096", L"bytes 5000", L"complete"}));
  EXPECT_EQ(test::ReadBytes(local_ / L"open.bin"), bytes);
}

TEST_F(DownloadFileTest, ExistingLocalFileIsReplaced) {
  ASSERT_TRUE(test::WriteBytes(local_ / L"old.bin", Pattern(20000)));
  const std::wstring name = Serve("new");
  download_.Download(server_ + name, local_ / L"old.bin");
  EXPECT_EQ(events_.back(), L"complete");
  EXPECT_EQ(test::ReadBytes(local_ / L"old.bin"), "new");
}

// The failure removes the local file, even one that existed before the transfer began.
TEST_F(DownloadFileTest, MissingFileOnTheServerFailsAndLeavesNoFileBehind) {
  // An older copy under the same name must not pass for the update either.
  ASSERT_TRUE(test::WriteBytes(local_ / L"setup.pak", "older copy"));
  download_.Download(server_ + L"product/albrix/updatefile/setup.pak", local_ / L"setup.pak");
  // The description names the last segment of the address.
  EXPECT_EQ(events_, (Events{kFailed + L"下载 setup.pak 失败！"}));
  EXPECT_FALSE(test::FileExists(local_ / L"setup.pak"));
}

TEST_F(DownloadFileTest, AddressEndingInSlashNamesNothingInTheFailure) {
  download_.Download(server_ + L"no-such-folder/", local_ / L"x.bin");
  // A trailing slash leaves an empty name, hence the two spaces.
  EXPECT_EQ(events_, (Events{kFailed + L"下载  失败！"}));
}

// The server closes the connection partway, so what was written must be a true prefix of the bytes
// and shorter than all of them.
TEST_F(DownloadFileTest, ConnectionClosedHalfwayFailsAndKeepsThePartlyWrittenFile) {
  const std::string bytes = Pattern(10000);
  const std::wstring name = Serve(bytes);
  download_.Download(server_ + L"special/halfway/" + name, local_ / L"half.bin");
  ASSERT_FALSE(events_.empty());
  EXPECT_EQ(events_.front(), L"size 10000");
  EXPECT_EQ(events_.back(), kFailed + L"下载 " + name + L" 失败！");
  // Every event between the size and the failure is a bytes total.
  for (size_t i = 1; i + 1 < events_.size(); ++i) EXPECT_EQ(events_[i].rfind(L"bytes ", 0), 0u) << i;
  const std::string written = test::ReadBytes(local_ / L"half.bin");
  EXPECT_EQ(written, bytes.substr(0, written.size()));
  EXPECT_LT(written.size(), bytes.size());
}

TEST_F(DownloadFileTest, ServerThatCannotBeReachedFails) {
  // ClosedPort gives a port with nothing listening.
  download_.Download(L"http://127.0.0.1:" + std::to_wstring(test::ClosedPort()) + L"/a/b.pak", local_ / L"b.pak");
  EXPECT_EQ(events_, (Events{kFailed + L"下载 b.pak 失败！"}));
}

// The callbacks are swapped after a warm-up transfer. Cancelling inside the first BytesReceived
// should stop after one block of 4096. The canceled handler counts handles and opens the file
// without sharing, which proves the transfer closed its handles before the callback.
TEST_F(DownloadFileTest, CancelFromBytesReceivedEndsWithCanceledAfterEveryHandleIsClosed) {
  const std::wstring name = Serve(Pattern(10000));
  download_.Download(server_ + name, local_ / L"warm.bin");  // lasting handles of a first use
  events_.clear();
  const DWORD handlesBefore = test::HandleCount();
  DWORD handlesAtEnd = 0;
  bool fileFree = false;
  download_.BytesReceived = [&](long total) {
    events_.push_back(L"bytes " + std::to_wstring(total));
    download_.CancelDownload();
  };
  download_.DownloadCanceled = [&] {
    events_.push_back(L"canceled");
    handlesAtEnd = test::HandleCount();
    HANDLE h = CreateFileW((local_ / L"part.bin").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    fileFree = h != INVALID_HANDLE_VALUE;
    if (fileFree) CloseHandle(h);
  };
  download_.Download(server_ + name, local_ / L"part.bin");
  EXPECT_EQ(events_, (Events{L"size 10000", L"bytes 4096", L"canceled"}));
  EXPECT_EQ(handlesAtEnd, handlesBefore);
  EXPECT_TRUE(fileFree);
  EXPECT_EQ(test::ReadBytes(local_ / L"part.bin"), Pattern(10000).substr(0, 4096));
}

// The cancel button of a window: its click arrives through the message queue, which the
// transfer serves after every block.
TEST_F(DownloadFileTest, CancelPostedToAWindowStopsTheTransferAfterTheNextBlock) {
  const std::wstring name = Serve(Pattern(20000));
  // A message-only window stands in for the button; its procedure is replaced by a captureless
  // lambda, which is why the target is a static and not a capture.
  HWND button = CreateWindowW(L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(button, nullptr);
  static DownloadFile* target;
  target = &download_;
  auto proc = [](HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
    if (msg == WM_APP) target->CancelDownload();
    return DefWindowProcW(hwnd, msg, wp, lp);
  };
  SetWindowLongPtrW(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+proc));
  download_.BytesReceived = [&](long total) {
    events_.push_back(L"bytes " + std::to_wstring(total));
    // The cancel is only posted, so it takes effect only if the transfer pumps messages between
    // blocks; nothing must arrive after 4096 of 20000.
    if (total == 4096) PostMessageW(button, WM_APP, 0, 0);
  };
  download_.Download(server_ + name, local_ / L"posted.bin");
  DestroyWindow(button);
  EXPECT_EQ(events_, (Events{L"size 20000", L"bytes 4096", L"canceled"}));
}

TEST_F(DownloadFileTest, QuitRequestStaysQueuedForTheThreadsOwnLoop) {
  const std::wstring name = Serve(Pattern(5000));
  // The quit request is queued before the transfer; the transfer's own message handling must leave
  // it there for the PeekMessage below.
  PostQuitMessage(7);
  download_.Download(server_ + name, local_ / L"quit.bin");
  EXPECT_EQ(events_.back(), L"complete");
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(DownloadFileTest, CancelRequestedWhileIdleIsClearedByTheNextTransfer) {
  const std::wstring name = Serve(Pattern(5000));
  // A cancel asked for while nothing runs must not stop the next transfer.
  download_.CancelDownload();
  download_.Download(server_ + name, local_ / L"idle.bin");
  EXPECT_EQ(events_.back(), L"complete");
}

TEST_F(DownloadFileTest, CompletionHandlerMayStartTheNextTransferWithTheSameObject) {
  const std::wstring first = Serve(Pattern(3000)), second = Serve(Pattern(6000));
  int completed = 0;
  // Download is entered again from inside the completion handler of the same object; completed
  // reaching 2 shows both transfers finished.
  download_.DownloadComplate = [&] {
    if (++completed == 1) download_.Download(server_ + second, local_ / L"second.bin");
  };
  download_.Download(server_ + first, local_ / L"first.bin");
  EXPECT_EQ(completed, 2);
  EXPECT_EQ(test::ReadBytes(local_ / L"first.bin"), Pattern(3000));
  EXPECT_EQ(test::ReadBytes(local_ / L"second.bin"), Pattern(6000));
}

TEST_F(DownloadFileTest, EmptyArgumentsFailWithNumber5) {
  const std::vector<std::pair<std::wstring, std::wstring>> cases = {
      {L"", local_ / L"a.bin"}, {server_ + L"a.bin", L""}, {L"", L""}};
  for (const auto& [url, file] : cases) {
    events_.clear();
    download_.Download(url, file);
    // Each case with an empty address, an empty file or both fails with number 5 and this
    // description, before any network use.
    EXPECT_EQ(events_, (Events{L"failed 5 参数调用错误！所指定的参数不能为空！"})) << url << L"|" << file;
  }
}

// The local file's folder does not exist: Download throws PlatformError instead of sending a
// failure event, after the size has been announced.
TEST_F(DownloadFileTest, LocalFileThatCannotBeOpenedRaisesItsErrorAndLeavesNoHandle) {
  const std::wstring name = Serve(Pattern(5000));
  const auto attempt = [&] {
    try {
      download_.Download(server_ + name, local_ / L"no-such-folder\\file.bin");
      ADD_FAILURE() << "no error raised";
    } catch (const PlatformError& error) {
      EXPECT_EQ(error.Number(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
      EXPECT_FALSE(error.Description().empty());
    }
  };
  // Only the three later attempts are counted, so each failed open must close everything it
  // opened.
  attempt();  // the first use of the system's messages keeps a few handles for good
  EXPECT_EQ(events_, (Events{L"size 5000"}));
  const DWORD handlesBefore = test::HandleCount();
  for (int i = 0; i < 3; ++i) attempt();
  EXPECT_EQ(test::HandleCount(), handlesBefore);
}

TEST_F(DownloadFileTest, CheckinternetConnectionAsksTheServersRoot) {
  EXPECT_TRUE(DownloadFile(server_).CheckinternetConnection());
  // Only the server's root is asked, so a live server answers true and a closed port false.
  EXPECT_FALSE(DownloadFile(L"http://127.0.0.1:" + std::to_wstring(test::ClosedPort()) + L"/").CheckinternetConnection());
}

TEST_F(DownloadFileTest, DeploymentServerCanBeNamedByTheEnvironment) {
  // server_ without its trailing slash; the variable is then set with the slash so the test can
  // see it dropped.
  const std::wstring local = server_.substr(0, server_.size() - 1);
  SetEnvironmentVariableW(deployment::kWebServerVariable, (local + L"/").c_str());
  EXPECT_EQ(deployment::WebServer(), local);
  EXPECT_EQ(deployment::WebAddress(deployment::kUpdateFolder, deployment::kVersionFile),
            local + L"/product/albrix/updatefile/Version.txt");
  // The default constructor checks the server the environment names.
  EXPECT_TRUE(DownloadFile().CheckinternetConnection());
  SetEnvironmentVariableW(deployment::kWebServerVariable, nullptr);
  // With the variable cleared, the compiled-in server is back.
  EXPECT_EQ(deployment::WebServer(), deployment::kWebServer);
}

}  // namespace
}  // namespace albrix

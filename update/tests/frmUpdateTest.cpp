// The updater's window in a program that carries the updater's resources, working in a
// program folder of the test's own against the suite's HTTP server: what its two bars show
// after each event of a transfer, and pictures of the window with its list and during a
// transfer.
#include <gtest/gtest.h>
#include <ole2.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "AnsiText.h"
#include "ControlPart.h"
#include "Deployment.h"
#include "FileTree.h"
#include "Label.h"
#include "PProfile.h"
#include "PropertyBag.h"
#include "frmUpdate.h"
#include "support/ClosedPort.h"
#include "support/Files.h"
#include "support/MessagePump.h"
#include "support/TempFolder.h"
#include "support/WindowCapture.h"

namespace albrix::test {
namespace {

// The bars after one event.
struct Bars {
  std::string event;
  long value, max, total, totalMax;
  bool operator==(const Bars& o) const {
    return event == o.event && value == o.value && max == o.max && total == o.total && totalMax == o.totalMax;
  }
};

void PrintTo(const Bars& b, std::ostream* out) {
  *out << b.event << " " << b.value << "/" << b.max << " total " << b.total << "/" << b.totalMax;
}

// The window with both bars written down after each event of the file transfers.
class WatchedUpdate : public frmUpdate {
 public:
  using frmUpdate::frmUpdate;
  bool watching = false;
  std::vector<Bars> seen;
  std::function<void()> onFirstBlock;
  // Each new text of the first bar at a transfer's events, in order.
  std::vector<std::wstring> barTexts;

  // The bar's text is written only: read back as the bar saves it for its host.
  std::wstring BarText() const {
    ComRef<IPersistPropertyBag> persist;
    proCurPro().Object()->QueryInterface(IID_IPersistPropertyBag, persist.put_void());
    if (!persist) return L"(no persistence)";
    const auto bag = ComRef<PropertyBag>::Adopt(PropertyBag::Create());
    persist->Save(bag.get(), FALSE, TRUE);
    const VARIANT* text = bag->Find(L"BarText");
    return text && text->vt == VT_BSTR ? std::wstring(text->bstrVal, SysStringLen(text->bstrVal)) : L"";
  }
  long BarMax() const { return proCurPro().GetLong(L"Max"); }

 protected:
  void mClsDownFile_GetFileZise(long size) override {
    frmUpdate::mClsDownFile_GetFileZise(size);
    Record("GetFileZise " + std::to_string(size));
  }
  void mClsDownFile_BytesReceived(long total) override {
    frmUpdate::mClsDownFile_BytesReceived(total);
    Record("BytesReceived " + std::to_string(total));
    if (watching && onFirstBlock) std::exchange(onFirstBlock, nullptr)();
  }
  // Recorded before the window goes on: after the last file it installs and closes.
  void mClsDownFile_DownloadComplate() override {
    Record("DownloadComplate");
    frmUpdate::mClsDownFile_DownloadComplate();
  }

 private:
  void Record(const std::string& event) {
    const std::wstring text = BarText();
    if (barTexts.empty() || barTexts.back() != text) barTexts.push_back(text);
    if (!watching) return;
    seen.push_back({event, proCurPro().GetLong(L"Value"), proCurPro().GetLong(L"Max"), proTotal().GetLong(L"Value"),
                    proTotal().GetLong(L"Max")});
  }
};

// Message boxes of the window: their texts, each closed with OK by a timer that runs in the
// box's own message loop, and the first bar's text while each box showed.
std::vector<std::wstring> seenBoxes;
std::vector<std::wstring> barTextsAtBoxes;
const WatchedUpdate* boxOwner = nullptr;

BOOL CALLBACK CloseBox(HWND window, LPARAM) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  if (wcscmp(name, L"#32770") != 0 || !IsWindowVisible(window)) return TRUE;
  wchar_t text[512] = {};
  GetDlgItemTextW(window, 0xFFFF, text, 512);
  seenBoxes.push_back(text);
  if (boxOwner) barTextsAtBoxes.push_back(boxOwner->BarText());
  PostMessageW(window, WM_COMMAND, IDOK, 0);
  return FALSE;
}

void CALLBACK LookForBox(HWND, UINT, UINT_PTR, DWORD) { EnumThreadWindows(GetCurrentThreadId(), CloseBox, 0); }

void SavePicture(HWND window, const char* file) {
  RECT client;
  GetClientRect(window, &client);
  UpdateWindow(window);
  WindowCapture picture(window, client.right, client.bottom);
  EXPECT_TRUE(picture.Save(ToAnsi(ExeFolder()) + "..\\artifacts\\" + file));
}

class frmUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OleInitialize(nullptr);
    seenBoxes.clear();
    barTextsAtBoxes.clear();
    boxTimer_ = SetTimer(nullptr, 0, 30, LookForBox);
    CreateDirectoryW((ExeFolder() + L"..\\artifacts").c_str(), nullptr);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    name_ = FromAnsi(std::string(info->test_suite_name()) + "." + info->name());
    const std::string port = ReadBytes(ExeFolder() + L"test-http\\port");
    serverFolder_ = ExeFolder() + L"test-http\\files\\t\\" + name_ + L"\\product\\albrix\\updatefile\\";
    ASSERT_TRUE(CreateFolders(serverFolder_));
    SetEnvironmentVariableW(deployment::kWebServerVariable,
                            (L"http://127.0.0.1:" + FromAnsi(port) + L"/t/" + name_).c_str());
    WriteIniString(L"UPDATE", L"ProVer", L"1.2", program_ / L"info.dat");
    WriteIniString(L"UPDATE", L"DatVer", L"1.0", program_ / L"info.dat");
  }
  void TearDown() override {
    boxOwner = nullptr;
    window_.reset();
    KillTimer(nullptr, boxTimer_);
    SetEnvironmentVariableW(deployment::kWebServerVariable, nullptr);
    RemoveTree(ExeFolder() + L"test-http\\files\\t\\" + name_ + L"\\");
    OleUninitialize();
  }

  std::unique_ptr<WatchedUpdate> window_;
  TempFolder program_;
  std::wstring name_, serverFolder_;
  UINT_PTR boxTimer_ = 0;
};

TEST_F(frmUpdateTest, TheBarsFollowEachTransferAndTheTotalCountsTheFiles) {
  ASSERT_TRUE(WriteBytes(serverFolder_ + L"big.dat", std::string(10000, 'b')));
  ASSERT_TRUE(WriteBytes(serverFolder_ + L"small.txt", "small"));
  ASSERT_TRUE(WriteBytes(serverFolder_ + L"Version.txt",
                         ToAnsi(L"[NEWVER]\r\nProVer=1.3\r\nDatVer=1.0\r\n[Pro1.2]\r\n大文件 big.dat=10000\r\n"
                                L"小文件 small.txt=5\r\n")));
  window_ = std::make_unique<WatchedUpdate>(program_.Path());
  window_->Show();
  ASSERT_TRUE(window_->Loaded());
  Part& frame = window_->Require(L"fraListFrame");
  PumpUntil([&] { return frame.Visible() && IsWindowVisible(frame.Window()); }, "the list did not show");
  ControlPart& list = window_->Get<ControlPart>(L"lstFilelist");
  ASSERT_EQ(list.GetLong(L"ListCount"), 2);
  EXPECT_EQ(list.GetText(L"List", {LongArg(0)}), L"大文件 big.dat");
  EXPECT_EQ(list.GetLong(L"ItemData", {LongArg(0)}), 10000);
  EXPECT_EQ(list.GetLong(L"SelCount"), 2);
  EXPECT_EQ(window_->Get<Label>(L"labProVer", 1).Caption(), L"1.3");
  SavePicture(window_->Window(), "update-list.bmp");

  window_->onFirstBlock = [&] { SavePicture(window_->Window(), "update-progress.bmp"); };
  window_->watching = true;
  HWND start = window_->Require(L"cmdStartDownload").Window();
  PostMessageW(start, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  PostMessageW(start, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  PumpUntil([&] { return !window_->Loaded(); }, "the update did not end");
  EXPECT_EQ(window_->seen, (std::vector<Bars>{{"GetFileZise 10000", 0, 10000, 0, 2},
                                              {"BytesReceived 4096", 4096, 10000, 0, 2},
                                              {"BytesReceived 8192", 8192, 10000, 0, 2},
                                              {"BytesReceived 10000", 10000, 10000, 0, 2},
                                              {"DownloadComplate", 10000, 10000, 0, 2},
                                              {"GetFileZise 5", 0, 5, 1, 2},
                                              {"BytesReceived 5", 5, 5, 1, 2},
                                              {"DownloadComplate", 5, 5, 1, 2}}));
  EXPECT_EQ(seenBoxes, std::vector<std::wstring>{L"已成功升级至最新版本！"});
  EXPECT_EQ(ReadBytes(program_ / L"big.dat"), std::string(10000, 'b'));
  EXPECT_EQ(ReadIniString(L"UPDATE", L"ProVer", program_ / L"info.dat"), L"1.3");
}

// What the first bar says through a whole update: the version file, each file by its name
// with the bar's value and maximum, and the installation with its percentage; its maximum
// starts as the version file's size the album recorded.
TEST_F(frmUpdateTest, TheFirstBarNamesEachStepAndStartsWithTheRecordedVersionFileSize) {
  ASSERT_TRUE(WriteBytes(serverFolder_ + L"one.dat", "one"));
  ASSERT_TRUE(WriteBytes(serverFolder_ + L"two.dat", "two"));
  ASSERT_TRUE(WriteBytes(serverFolder_ + L"Version.txt",
                         ToAnsi(L"[NEWVER]\r\nProVer=1.3\r\nDatVer=1.0\r\n[Pro1.2]\r\n一 one.dat=3\r\ntwo.dat=3\r\n")));
  WriteIniString(L"UPDATE", L"ServerInfoSize", L"4321", program_ / L"info.dat");
  window_ = std::make_unique<WatchedUpdate>(program_.Path());
  boxOwner = window_.get();
  window_->Show();
  ASSERT_TRUE(window_->Loaded());
  EXPECT_EQ(window_->BarMax(), 4321);  // before the first transfer
  Part& frame = window_->Require(L"fraListFrame");
  PumpUntil([&] { return frame.Visible() && IsWindowVisible(frame.Window()); }, "the list did not show");
  HWND start = window_->Require(L"cmdStartDownload").Window();
  PostMessageW(start, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  PostMessageW(start, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  PumpUntil([&] { return !window_->Loaded(); }, "the update did not end");
  EXPECT_EQ(window_->barTexts,
            (std::vector<std::wstring>{L"下载版本信息文件", L"one.dat(#V#/#M#)", L"two.dat(#V#/#M#)"}));
  EXPECT_EQ(seenBoxes, std::vector<std::wstring>{L"已成功升级至最新版本！"});
  EXPECT_EQ(barTextsAtBoxes, std::vector<std::wstring>{L"更新文件 #%#"});
}

TEST_F(frmUpdateTest, WhileTheServerCannotBeReachedTheFirstBarSaysItIsConnecting) {
  SetEnvironmentVariableW(deployment::kWebServerVariable,
                          (L"http://127.0.0.1:" + std::to_wstring(ClosedPort())).c_str());
  window_ = std::make_unique<WatchedUpdate>(program_.Path());
  boxOwner = window_.get();
  window_->Show();
  ASSERT_TRUE(window_->Loaded());
  PumpUntil([&] { return !window_->Loaded(); }, "the window did not close");  // OK is no retry
  EXPECT_EQ(seenBoxes, std::vector<std::wstring>{L"无法连接到服务器！"});
  EXPECT_EQ(barTextsAtBoxes, std::vector<std::wstring>{L"正在连接服务器......"});
}

}  // namespace
}  // namespace albrix::test

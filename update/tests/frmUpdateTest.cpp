// The updater's window in a program that carries the updater's resources, working in a
// program folder of the test's own against the suite's HTTP server: what its two bars show
// after each event of a transfer, pictures of the window with its list and during a
// transfer, and what its installation asks of the disk (seen through the file calls this
// program imports).
#include <gtest/gtest.h>
#include <ole2.h>

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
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
#include "FolderContents.h"
#include "support/ClosedPort.h"
#include "support/Files.h"
#include "support/ImportPatch.h"
#include "support/MessagePump.h"
#include "support/TempFolder.h"
#include "support/WindowCapture.h"

namespace albrix::test {
namespace {

// The bars after one event.
struct Bars {
  // Which event of the transfer this row follows, with its size or byte count, e.g. "BytesReceived
  // 4096".
  std::string event;
  long value, max, total, totalMax;
  bool operator==(const Bars& o) const {
    return event == o.event && value == o.value && max == o.max && total == o.total && totalMax == o.totalMax;
  }
};

// gtest finds PrintTo through argument-dependent lookup and uses it to show mismatched rows in
// failure messages.
void PrintTo(const Bars& b, std::ostream* out) {
  *out << b.event << " " << b.value << "/" << b.max << " total " << b.total << "/" << b.totalMax;
}

// The window with both bars written down after each event of the file transfers.
class WatchedUpdate : public frmUpdate {
 public:
  using frmUpdate::frmUpdate;
  // Bars are only collected while this is set, so the events before the start button is pressed
  // stay out of seen; barTexts is filled either way.
  bool watching = false;
  std::vector<Bars> seen;
  // Run once, at the first BytesReceived while watching; std::exchange empties it before the call,
  // so a nested event cannot run it again.
  std::function<void()> onFirstBlock;
  // Each new text of the first bar at a transfer's events, in order.
  std::vector<std::wstring> barTexts;

  // The bar's text is written only: read back as the bar saves it for its host.
  std::wstring BarText() const {
    // Gets the bar's IPersistPropertyBag; a control without it gives the marker text instead of a
    // value.
    ComRef<IPersistPropertyBag> persist;
    proCurPro().Object()->QueryInterface(IID_IPersistPropertyBag, persist.put_void());
    if (!persist) return L"(no persistence)";
    const auto bag = ComRef<PropertyBag>::Adopt(PropertyBag::Create());
    // FALSE keeps the dirty flag untouched and TRUE asks for every property, so "BarText" is saved
    // even if it is at its default.
    persist->Save(bag.get(), FALSE, TRUE);
    const VARIANT* text = bag->Find(L"BarText");
    // A missing or non-string property reads as empty; SysStringLen keeps any embedded zeros in
    // the BSTR.
    return text && text->vt == VT_BSTR ? std::wstring(text->bstrVal, SysStringLen(text->bstrVal)) : L"";
  }
  long BarMax() const { return proCurPro().GetLong(L"Max"); }

 protected:
  // The base handler runs first, so Record reads the bars after the window has set them for the
  // new size.
  void mClsDownFile_GetFileZise(long size) override {
    frmUpdate::mClsDownFile_GetFileZise(size);
    Record("GetFileZise " + std::to_string(size));
  }
  // The base handler runs first here as well; the first picture is taken only after the bars show
  // the first block.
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
  // barTexts keeps a text only when it differs from the previous one, so repeated events with the
  // same text add one entry.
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
// Only filled when boxOwner is set; tests that leave it null compare only seenBoxes.
std::vector<std::wstring> barTextsAtBoxes;
// Set by a test to the window whose bar text should be read when a box shows; TearDown clears it
// before the window goes.
const WatchedUpdate* boxOwner = nullptr;

BOOL CALLBACK CloseBox(HWND window, LPARAM) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  // "#32770" is the system dialog class that message boxes use; hidden dialogs are passed over
  // until they show.
  if (wcscmp(name, L"#32770") != 0 || !IsWindowVisible(window)) return TRUE;
  wchar_t text[512] = {};
  // The box's message text is read from its static item, the 0xFFFF id used here, and clipped at
  // 511 characters.
  GetDlgItemTextW(window, 0xFFFF, text, 512);
  seenBoxes.push_back(text);
  if (boxOwner) barTextsAtBoxes.push_back(boxOwner->BarText());
  // Posted rather than sent, so the box's own modal loop handles the OK and ends MessageBox
  // normally.
  PostMessageW(window, WM_COMMAND, IDOK, 0);
  // FALSE ends the enumeration, so each timer tick closes at most one box.
  return FALSE;
}

// A timer with no window is dispatched by any message loop on this thread, including a box's modal
// loop, which is how boxes are found while the window waits on them.
void CALLBACK LookForBox(HWND, UINT, UINT_PTR, DWORD) { EnumThreadWindows(GetCurrentThreadId(), CloseBox, 0); }

void SavePicture(HWND window, const char* file) {
  RECT client;
  GetClientRect(window, &client);
  // Paints anything pending before the client area is copied, so the picture does not show a
  // half-drawn window.
  UpdateWindow(window);
  WindowCapture picture(window, client.right, client.bottom);
  // Pictures go to the artifacts folder one level above the test program's folder, the folder
  // SetUp creates.
  EXPECT_TRUE(picture.Save(ToAnsi(ExeFolder()) + "..\\artifacts\\" + file));
}

bool EndsWithJournal(const std::wstring& file) {
  const std::wstring end = L"\\install.journal";
  // The match includes the backslash and ignores case, so only a file named install.journal
  // counts, not one that merely ends with those letters.
  return file.size() >= end.size() && _wcsicmp(file.c_str() + file.size() - end.size(), end.c_str()) == 0;
}

// The file calls of this program, in order: files copied, flushed and the journal's lines
// written. A test may make one of them fail or throw.
struct FileCalls {
  std::vector<std::wstring> seen;           // "copy X", "flush X", "journal <line>"
  // Lets the flush and write hooks, which only get a handle, tell which file it belongs to.
  std::map<HANDLE, std::wstring> writable;  // handles opened for writing, by file
  // Runs before the real copy and may throw; the exception then leaves through the program's own
  // copy call.
  std::function<void(const std::wstring& target)> beforeCopy;
  bool refuseComplete = false;  // the journal's completion line finds the disk full
};
// The hooks are plain functions with no context, so they reach the current FileCalls through this
// global; null means pass everything straight through.
FileCalls* fileCalls = nullptr;

HMODULE Kernel() { return GetModuleHandleW(L"kernel32.dll"); }
template <class Function>
Function* Original(const char* name) {
  // GetProcAddress on kernel32 returns the real function, not the patched import of this program,
  // so a hook never calls itself.
  return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(Kernel(), name)));
}

HANDLE WINAPI WatchedCreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                 DWORD disposition, DWORD flags, HANDLE model) {
  HANDLE file = Original<decltype(CreateFileW)>("CreateFileW")(name, access, share, security, disposition, flags, model);
  // Only handles that opened successfully with write access are named; read-only opens are not
  // tracked.
  if (fileCalls && file != INVALID_HANDLE_VALUE && (access & GENERIC_WRITE)) fileCalls->writable[file] = name;
  return file;
}

BOOL WINAPI WatchedCloseHandle(HANDLE handle) {
  // Forgotten before the real close, because a closed handle value can be handed out again for
  // another file.
  if (fileCalls) fileCalls->writable.erase(handle);
  return Original<decltype(CloseHandle)>("CloseHandle")(handle);
}

BOOL WINAPI WatchedCopyFileW(LPCWSTR from, LPCWSTR to, BOOL failIfThere) {
  if (fileCalls && fileCalls->beforeCopy) fileCalls->beforeCopy(to);
  const BOOL copied = Original<decltype(CopyFileW)>("CopyFileW")(from, to, failIfThere);
  // Only copies that succeeded are recorded; a throwing beforeCopy records nothing.
  if (fileCalls && copied) fileCalls->seen.push_back(L"copy " + std::wstring(to));
  return copied;
}

BOOL WINAPI WatchedFlushFileBuffers(HANDLE file) {
  const BOOL flushed = Original<decltype(FlushFileBuffers)>("FlushFileBuffers")(file);
  if (!fileCalls) return flushed;
  const auto name = fileCalls->writable.find(file);
  // Journal flushes are left out so seen shows when the data files reach the disk; the journal
  // shows through its written lines.
  if (flushed && name != fileCalls->writable.end() && !EndsWithJournal(name->second))
    fileCalls->seen.push_back(L"flush " + name->second);
  return flushed;
}

BOOL WINAPI WatchedWriteFile(HANDLE file, LPCVOID bytes, DWORD size, LPDWORD written, LPOVERLAPPED overlapped) {
  if (!fileCalls) return Original<decltype(WriteFile)>("WriteFile")(file, bytes, size, written, overlapped);
  const auto name = fileCalls->writable.find(file);
  if (name != fileCalls->writable.end() && EndsWithJournal(name->second)) {
    const std::string line(static_cast<const char*>(bytes), size);
    // The completion line is refused as a full disk would refuse it, with nothing written and
    // ERROR_DISK_FULL as the last error.
    if (line == "complete\n" && fileCalls->refuseComplete) {
      SetLastError(ERROR_DISK_FULL);
      return FALSE;
    }
    // Recorded up to the first tab; a line without one keeps its newline, e.g. "complete\n"
    // becomes "journal complete\n".
    fileCalls->seen.push_back(L"journal " + FromAnsi(line.substr(0, line.find('\t'))));
  }
  return Original<decltype(WriteFile)>("WriteFile")(file, bytes, size, written, overlapped);
}

// Routes the program's file calls through FileCalls while it lives.
class WatchedFileCalls : public FileCalls {
 public:
  // The body runs after the ImportPatch members are in place, so the hooks find this object as
  // soon as they are installed.
  WatchedFileCalls() { fileCalls = this; }
  // The body runs before the members are destroyed, so the hooks pass straight through during the
  // short time until the patches are undone.
  ~WatchedFileCalls() { fileCalls = nullptr; }
  bool Patched() const {
    // Every one of the five imports must be redirected, or a test would miss calls and its order
    // checks would prove nothing.
    return create_.Patched() && close_.Patched() && copy_.Patched() && flush_.Patched() && write_.Patched();
  }

 private:
  // The null module is this test program, the one that carries the updater's code, so only its
  // imports are redirected.
  static HMODULE Self() { return GetModuleHandleW(nullptr); }
  ImportPatch create_{Self(), "kernel32.dll", "CreateFileW", reinterpret_cast<void*>(&WatchedCreateFileW)};
  ImportPatch close_{Self(), "kernel32.dll", "CloseHandle", reinterpret_cast<void*>(&WatchedCloseHandle)};
  ImportPatch copy_{Self(), "kernel32.dll", "CopyFileW", reinterpret_cast<void*>(&WatchedCopyFileW)};
  ImportPatch flush_{Self(), "kernel32.dll", "FlushFileBuffers", reinterpret_cast<void*>(&WatchedFlushFileBuffers)};
  ImportPatch write_{Self(), "kernel32.dll", "WriteFile", reinterpret_cast<void*>(&WatchedWriteFile)};
};

class frmUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OleInitialize(nullptr);
    seenBoxes.clear();
    barTextsAtBoxes.clear();
    // Every 30 ms the timer looks for a box to close with OK, so no box blocks the test.
    boxTimer_ = SetTimer(nullptr, 0, 30, LookForBox);
    CreateDirectoryW((ExeFolder() + L"..\\artifacts").c_str(), nullptr);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test's full name keeps each test's server files and URL apart from the others'.
    name_ = FromAnsi(std::string(info->test_suite_name()) + "." + info->name());
    // The suite's HTTP server leaves its port in this file beside the test program.
    const std::string port = ReadBytes(ExeFolder() + L"test-http\\port");
    serverFolder_ = ExeFolder() + L"test-http\\files\\t\\" + name_ + L"\\product\\albrix\\updatefile\\";
    ASSERT_TRUE(CreateFolders(serverFolder_));
    // Points deployment::kWebServerVariable at this test's own path on that server.
    SetEnvironmentVariableW(deployment::kWebServerVariable,
                            (L"http://127.0.0.1:" + FromAnsi(port) + L"/t/" + name_).c_str());
    // Installed versions 1.2 and 1.0, so the offered ProVer 1.3 is newer and the section [Pro1.2]
    // is the one offered.
    WriteIniString(L"UPDATE", L"ProVer", L"1.2", program_ / L"info.dat");
    WriteIniString(L"UPDATE", L"DatVer", L"1.0", program_ / L"info.dat");
  }
  void TearDown() override {
    // Cleared before the window is destroyed, so a late timer tick cannot read the bar of a window
    // that is gone.
    boxOwner = nullptr;
    // The window goes before the timer and the server files, so nothing it still does finds them
    // missing.
    window_.reset();
    KillTimer(nullptr, boxTimer_);
    SetEnvironmentVariableW(deployment::kWebServerVariable, nullptr);
    RemoveTree(ExeFolder() + L"test-http\\files\\t\\" + name_ + L"\\");
    OleUninitialize();
  }

  // The program folder holds two files (and a folder an earlier update made); the server
  // offers new ones.
  void OfferTwoNewFiles() {
    ASSERT_TRUE(WriteBytes(program_ / L"one.txt", "old one"));
    ASSERT_TRUE(WriteBytes(program_ / L"two.txt", "old two"));
    ASSERT_TRUE(CreateFolders(program_ / L"update\\"));
    ASSERT_TRUE(WriteBytes(serverFolder_ + L"one.txt", "new one"));
    ASSERT_TRUE(WriteBytes(serverFolder_ + L"two.txt", "new two"));
    // Each size is 7, the length of "new one" and "new two".
    ASSERT_TRUE(WriteBytes(serverFolder_ + L"Version.txt",
                           ToAnsi(L"[NEWVER]\r\nProVer=1.3\r\nDatVer=1.0\r\n[Pro1.2]\r\n一 one.txt=7\r\n二 two.txt=7\r\n")));
  }
  // Shows the window and starts the transfers of everything listed.
  void StartTransfers() {
    window_ = std::make_unique<WatchedUpdate>(program_.Path());
    window_->Show();
    ASSERT_TRUE(window_->Loaded());
    Part& frame = window_->Require(L"fraListFrame");
    PumpUntil([&] { return frame.Visible() && IsWindowVisible(frame.Window()); }, "the list did not show");
    HWND start = window_->Require(L"cmdStartDownload").Window();
    // A click at (5, 5) in the button's client area; posted, so it is handled by the next
    // PumpUntil.
    PostMessageW(start, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageW(start, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  }
  FolderContents Contents() const { return ContentsOf(program_.Path()); }

  std::unique_ptr<WatchedUpdate> window_;
  // Destroyed before window_ by member order, which is why TearDown resets the window first.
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
  // Both offered files are listed and selected; ItemData holds each file's size from the version
  // file.
  ASSERT_EQ(list.GetLong(L"ListCount"), 2);
  EXPECT_EQ(list.GetText(L"List", {LongArg(0)}), L"大文件 big.dat");
  EXPECT_EQ(list.GetLong(L"ItemData", {LongArg(0)}), 10000);
  EXPECT_EQ(list.GetLong(L"SelCount"), 2);
  EXPECT_EQ(window_->Get<Label>(L"labProVer", 1).Caption(), L"1.3");
  SavePicture(window_->Window(), "update-list.bmp");

  // The picture is taken mid-transfer, after the first block has arrived.
  window_->onFirstBlock = [&] { SavePicture(window_->Window(), "update-progress.bmp"); };
  window_->watching = true;
  HWND start = window_->Require(L"cmdStartDownload").Window();
  PostMessageW(start, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  PostMessageW(start, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  PumpUntil([&] { return !window_->Loaded(); }, "the update did not end");
  // Blocks of 4096 bytes: 10000 arrives as 4096, 8192, 10000. The total counts finished files: 0
  // of 2 during big.dat, 1 of 2 during small.txt.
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
  // The closed port makes every connection fail at once, so the only box appears while the bar
  // still says it is connecting.
  PumpUntil([&] { return !window_->Loaded(); }, "the window did not close");  // OK is no retry
  EXPECT_EQ(seenBoxes, std::vector<std::wstring>{L"无法连接到服务器！"});
  EXPECT_EQ(barTextsAtBoxes, std::vector<std::wstring>{L"正在连接服务器......"});
}

TEST_F(frmUpdateTest, EveryPlacedFileTheVersionsIncludedIsOnDiskBeforeTheInstallationIsRecordedComplete) {
  OfferTwoNewFiles();
  WatchedFileCalls calls;
  ASSERT_TRUE(calls.Patched());
  StartTransfers();
  PumpUntil([&] { return !window_->Loaded(); }, "the update did not end");
  EXPECT_EQ(seenBoxes, std::vector<std::wstring>{L"已成功升级至最新版本！"});
  // The completion line as the write hook records it, newline included, since it has no tab.
  const auto complete = std::find(calls.seen.begin(), calls.seen.end(), L"journal complete\n");
  ASSERT_NE(complete, calls.seen.end());
  for (const wchar_t* name : {L"one.txt", L"two.txt", L"info.dat"}) {
    // Each file must be copied into place and then flushed, both before the completion line.
    const auto copied = std::find(calls.seen.begin(), complete, L"copy " + program_ / name);
    ASSERT_NE(copied, complete) << ToAnsi(name);
    EXPECT_NE(std::find(copied, complete, L"flush " + program_ / name), complete)
        << ToAnsi(name) << " was not flushed to the disk before the installation was recorded complete";
  }
}

TEST_F(frmUpdateTest, WhenTheCompletionCannotBeRecordedTheBackupsAndTheJournalStayAndTheNextStartPutsTheOriginalsBack) {
  OfferTwoNewFiles();
  const FolderContents before = Contents();
  {
    WatchedFileCalls calls;
    ASSERT_TRUE(calls.Patched());
    calls.refuseComplete = true;
    StartTransfers();
    PumpUntil([&] { return !window_->Loaded(); }, "the update did not end");
  }
  const std::wstring backups = program_ / L"update\\backup\\";
  EXPECT_EQ(seenBoxes, std::vector<std::wstring>{L"新的文件都已就位，但无法记下升级已经完成（磁盘可能已满）。原来的文件保存在文件夹 " +
                                                  backups + L" 中，下次运行升级程序时将把它们全部恢复。"});
  EXPECT_TRUE(FileExists(program_ / L"update\\install.journal"));
  EXPECT_EQ(ReadBytes(backups + L"one.txt"), "old one");
  EXPECT_EQ(ReadBytes(backups + L"two.txt"), "old two");
  EXPECT_EQ(ReadBytes(program_ / L"two.txt"), "new two");

  seenBoxes.clear();
  // The second start finds the journal left behind, puts the backups back during Show and shows
  // its box there.
  window_ = std::make_unique<WatchedUpdate>(program_.Path());
  window_->Show();
  EXPECT_EQ(seenBoxes, std::vector<std::wstring>{L"上次升级没有完成，原来的文件已全部恢复。"});
  // After the restore the folder is the same as before the first update.
  EXPECT_EQ(Contents(), before);
}

TEST_F(frmUpdateTest, AnInstallationThatThrowsMidwayIsUndoneAndTheWindowClosesOnTheNextRequest) {
  OfferTwoNewFiles();
  const FolderContents before = Contents();
  WatchedFileCalls calls;
  ASSERT_TRUE(calls.Patched());
  // The copy over two.txt throws, so one.txt may already be replaced when the installation stops.
  calls.beforeCopy = [&](const std::wstring& target) {
    if (target == program_ / L"two.txt") throw std::runtime_error("copy broke off");
  };
  StartTransfers();
  // The window stays open after the failure, so the wait is for its box rather than for the window
  // to close.
  PumpUntil([&] { return !seenBoxes.empty(); }, "the failure was not shown");
  EXPECT_EQ(seenBoxes, std::vector<std::wstring>{L"copy broke off"});
  EXPECT_TRUE(window_->Loaded());
  PostMessageW(window_->Window(), WM_CLOSE, 0, 0);
  PumpUntil([&] { return !window_->Loaded(); }, "the window did not close");
  // The installation was undone, so the folder is as it was before the transfers.
  EXPECT_EQ(Contents(), before);
}

}  // namespace
}  // namespace albrix::test

#pragma once
// The real updater in a temporary program folder whose name holds a blank, beside the real
// album and archive tool, pointed at a folder of the suite's HTTP server of the test's own.
// The album, when started, records itself in "info.dat" as it does for users.
#include <gtest/gtest.h>
#include <windows.h>
// after windows.h
#include <tlhelp32.h>

#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "AnsiText.h"
#include "Deployment.h"
#include "FileTree.h"
#include "FolderContents.h"
#include "Handle.h"
#include "PProfile.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace albrix::test {

// Waits until `done` holds; false when it did not within `limit` ms.
inline bool WaitFor(const std::function<bool()>& done, DWORD limit = 30000) {
  for (DWORD start = GetTickCount(); !done();) {
    if (GetTickCount() - start > limit) return false;
    Sleep(20);
  }
  return true;
}

// `size` bytes repeating `seed`.
inline std::string Bytes(const char* seed, size_t size) {
  std::string bytes;
  while (bytes.size() < size) bytes += seed;
  bytes.resize(size);
  return bytes;
}

// A test name made of a row's description.
template <class Row>
std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  std::string name;
  for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

// What a message box of the updater says.
struct Box {
  HWND window = nullptr;
  std::wstring text, title;
  bool Has(int button) const { return GetDlgItem(window, button) != nullptr; }
  // Presses a button by its identifier.
  void Press(int button) const { PostMessageW(window, WM_COMMAND, button, 0); }
};

// The state of the installation that must be either as before or complete.
struct Installed {
  FolderContents files;       // below the program folder, but "update\", "update.dat", "info.dat"
  std::wstring programVersion, dataVersion;
  FolderContents around;      // the folder above the program folder, by name only
  bool operator==(const Installed& o) const {
    return files == o.files && programVersion == o.programVersion && dataVersion == o.dataVersion &&
           around == o.around;
  }
};

// Files by name and size: the bytes of program files are too many to print.
inline void PrintNames(const FolderContents& files, std::ostream* out) {
  for (const auto& [path, bytes] : files) *out << " " << ToAnsi(path) << "(" << bytes.size() << ")";
}

inline void PrintTo(const Installed& state, std::ostream* out) {
  *out << "ProVer " << ToAnsi(state.programVersion) << " DatVer " << ToAnsi(state.dataVersion) << " files:";
  PrintNames(state.files, out);
  *out << " around:";
  for (const auto& entry : state.around) *out << " " << ToAnsi(entry.first);
}

// Every file and folder below the program folder, "update\" and the version file included;
// only the profile is left out (Installed has its versions, and its window record belongs to
// whichever album runs).
struct WholeFolder {
  FolderContents files;
  bool operator==(const WholeFolder& o) const { return files == o.files; }
};

inline void PrintTo(const WholeFolder& folder, std::ostream* out) { PrintNames(folder.files, out); }

class UpdaterProgram {
 public:
  UpdaterProgram() {
    CreateDirectoryW(program_.c_str(), nullptr);
    for (const wchar_t* file : {L"Albrix.exe", L"update.exe", L"unpack.exe", L"VelmoButton.ocx", L"VelmoTooltip.ocx",
                                L"VelmoVSBar.ocx", L"VelmoHSBar.ocx", L"VelmoProcessBar.ocx", L"VelmoListBox.ocx",
                                L"VelmoFrame.ocx"})
      CopyFileW((ExeFolder() + file).c_str(), (program_ + file).c_str(), FALSE);
    CreateDirectoryW((program_ + L"data").c_str(), nullptr);
    // The server folder of this test.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    name_.assign(name.begin(), name.end());
    const std::string port = ReadBytes(ExeFolder() + L"test-http\\port");
    server_ = L"http://127.0.0.1:" + std::wstring(port.begin(), port.end()) + L"/t/" + name_;
    serverFolder_ = ExeFolder() + L"test-http\\files\\t\\" + name_ + L"\\product\\albrix\\updatefile\\";
    CreateFolders(serverFolder_);
    SetEnvironmentVariableW(deployment::kWebServerVariable, server_.c_str());
  }
  UpdaterProgram(const UpdaterProgram&) = delete;
  UpdaterProgram& operator=(const UpdaterProgram&) = delete;
  ~UpdaterProgram() {
    EndAll();
    SetEnvironmentVariableW(deployment::kWebServerVariable, nullptr);
    RemoveTree(ExeFolder() + L"test-http\\files\\t\\" + name_ + L"\\");
  }

  const std::wstring& Folder() const { return program_; }
  std::wstring Profile() const { return program_ + L"info.dat"; }
  std::wstring Above() const { return outer_.Path(); }
  // Points the updater at another server (scheme, host and port).
  void UseServer(const std::wstring& server) { SetEnvironmentVariableW(deployment::kWebServerVariable, server.c_str()); }

  // A file in this test's server folder.
  void Serve(const std::wstring& name, const std::string& bytes) const {
    ASSERT_TRUE(WriteBytes(serverFolder_ + name, bytes));
  }
  // The version file, written here in UTF-8, served in the system's code page as the maker's
  // server has it.
  void ServeVersionFile(const std::string& utf8) const {
    Serve(L"Version.txt", ToAnsi(FromUtf8(utf8)));
  }
  std::wstring ServerPath(const std::wstring& name) const { return serverFolder_ + name; }
  // The server sends only the first half of the file, with or without its full length.
  void Cut(const std::wstring& name, bool withLength) const {
    ASSERT_TRUE(WriteBytes(serverFolder_ + name + L".cut", withLength ? "length" : "nolength"));
  }
  void SetInstalled(const std::wstring& program, const std::wstring& data) const {
    WriteIniString(L"UPDATE", L"ProVer", program, Profile());
    WriteIniString(L"UPDATE", L"DatVer", data, Profile());
  }

  Installed State() const {
    Installed state;
    state.files = ContentsOf(program_, [](const std::wstring& path) {
      return _wcsicmp(path.c_str(), L"update\\") == 0 || _wcsicmp(path.c_str(), L"update.dat") == 0 ||
             _wcsicmp(path.c_str(), L"info.dat") == 0;
    });
    state.programVersion = ReadIniString(L"UPDATE", L"ProVer", Profile());
    state.dataVersion = ReadIniString(L"UPDATE", L"DatVer", Profile());
    state.around = ContentsOf(outer_.Path(), [](const std::wstring& path) { return path.find(L'\\') + 1 < path.size(); });
    for (auto& entry : state.around) entry.second.clear();
    return state;
  }
  WholeFolder Whole() const {
    return {ContentsOf(program_, [](const std::wstring& path) { return _wcsicmp(path.c_str(), L"info.dat") == 0; })};
  }
  // The files in "update\".
  std::vector<std::wstring> WorkFiles() const { return FilesBelow(program_ + L"update\\"); }

  // Starts the album and waits until it has recorded its window.
  HWND StartAlbum() {
    const HWND before = RecordedWindow();
    if (!Start(program_ + L"Albrix.exe", L"")) return nullptr;
    HWND window = nullptr;
    WaitFor([&] { return (window = RecordedWindow()) != before && window && IsWindowVisible(window); });
    return window;
  }
  // Waits until the one album of this folder (the one the updater started on closing, say)
  // shows the window it has recorded, as a user who starts the updater from it sees it.
  HWND WaitForAlbum() const {
    HWND window = nullptr;
    WaitFor([&] {
      const std::vector<DWORD> albums = AlbumProcesses();
      window = RecordedWindow();
      DWORD owner = 0;
      if (window) GetWindowThreadProcessId(window, &owner);
      return albums.size() == 1 && owner == albums[0] && IsWindowVisible(window);
    });
    return window;
  }
  bool StartUpdater() { return (updater_ = Start(program_ + L"update.exe", L"")) != 0; }
  // Starts a program of the build's folder with arguments.
  DWORD StartHelper(const std::wstring& file, const std::wstring& args) { return Start(ExeFolder() + file, args); }

  HWND RecordedWindow() const {
    const std::wstring text = ReadIniString(L"PROGRAME", L"hWnd", Profile());
    return text.empty() ? nullptr : reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::stoul(text)));
  }
  DWORD Updater() const { return updater_; }
  void SetUpdater(DWORD id) { updater_ = id; }
  bool UpdaterRunning() const { return Running(updater_); }
  bool WaitUpdaterEnded() const { return WaitFor([&] { return !UpdaterRunning(); }); }

  // The updater's window, once shown.
  HWND UpdaterWindow() const { return TopWindow(updater_, L"AlbrixForm", L"DalvoStamvo在线升级程序"); }
  // What the files below "update\" hold together: it grows while a transfer runs.
  unsigned long long WorkBytes() const {
    unsigned long long total = 0;
    for (const std::wstring& name : WorkFiles()) {
      WIN32_FILE_ATTRIBUTE_DATA data{};
      if (GetFileAttributesExW((program_ + L"update\\" + name).c_str(), GetFileExInfoStandard, &data))
        total += (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    }
    return total;
  }
  // A message box of the updater, once one shows. `limit` bounds the time in which nothing
  // arrives: the updater pauses after every block it receives, so a large file takes its
  // time however busy the machine is, and a transfer that goes on is no reason to give up.
  Box NextBox(DWORD limit = 30000) const {
    Box box;
    unsigned long long received = WorkBytes();
    for (DWORD since = GetTickCount();;) {
      box.window = TopWindow(updater_, L"#32770", nullptr);
      if ((box.window && IsWindowVisible(box.window)) || !UpdaterRunning()) break;
      if (const unsigned long long now = WorkBytes(); now != received) {
        received = now;
        since = GetTickCount();
      } else if (GetTickCount() - since > limit) {
        break;
      }
      Sleep(20);
    }
    if (!box.window) return box;
    wchar_t text[2048] = {};
    GetDlgItemTextW(box.window, 0xFFFF, text, ARRAYSIZE(text));
    box.text = text;
    GetWindowTextW(box.window, text, ARRAYSIZE(text));
    box.title = text;
    return box;
  }
  // Waits for the list of files, or for a message box; true for the list.
  HWND WaitForList() const {
    HWND frame = nullptr;
    WaitFor([&] {
      HWND window = UpdaterWindow();
      frame = window ? FindWindowExW(window, nullptr, L"Velmo.vmFrame", nullptr) : nullptr;
      return (frame && IsWindowVisible(frame)) || TopWindow(updater_, L"#32770", nullptr) || !UpdaterRunning();
    });
    return frame && IsWindowVisible(frame) ? frame : nullptr;
  }
  // Buttons by their design place: the start button in the frame, the cancel button on the window.
  void PressStart(HWND frame) const { Click(ChildWindowFromPoint(frame, POINT{300, 125})); }
  // Starts the updater, starts the transfers of everything listed and answers the message
  // that ends the run with OK; the message, or "" when none came.
  std::wstring StartAllAndAnswer() {
    HWND frame = StartUpdater() ? WaitForList() : nullptr;
    if (!frame) return L"";
    PressStart(frame);
    const Box box = NextBox();
    if (!box.window) return L"";
    box.Press(IDOK);
    EXPECT_TRUE(WaitUpdaterEnded());
    return box.text;
  }
  void PressCancel() const { Click(ChildWindowFromPoint(UpdaterWindow(), POINT{330, 300})); }
  // Unticks the list's items of these indexes by the keyboard (caret to the item, space).
  void Untick(HWND frame, const std::vector<int>& items) const {
    HWND list = FindWindowExW(frame, nullptr, L"Velmo.vmListBox", nullptr);
    for (int item : items) {
      SendKey(list, VK_HOME);
      for (int i = 0; i < item; ++i) SendKey(list, VK_DOWN);
      SendKey(list, VK_SPACE);
    }
  }

  // Album processes of this folder (started by the test or by the updater).
  std::vector<DWORD> AlbumProcesses() const { return ProcessesOf(program_ + L"Albrix.exe"); }
  std::vector<DWORD> UpdaterProcesses() const { return ProcessesOf(program_ + L"update.exe"); }
  // Ends every process this test's folder runs.
  void EndAll() {
    for (const wchar_t* file : {L"update.exe", L"Albrix.exe"})
      for (DWORD id : ProcessesOf(program_ + file)) Terminate(id);
    for (DWORD id : helpers_) Terminate(id);
    helpers_.clear();
  }
  static bool Running(DWORD id) {
    Handle process(OpenProcess(SYNCHRONIZE, FALSE, id));
    return id && process && WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
  }
  static void Terminate(DWORD id) {
    Handle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id));
    if (!process) return;
    TerminateProcess(process.get(), 1);
    WaitForSingleObject(process.get(), 5000);
  }
  static void Click(HWND button) {
    PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  }

 private:
  static void SendKey(HWND window, UINT key) {
    SendMessageW(window, WM_KEYDOWN, key, 1);
    SendMessageW(window, WM_KEYUP, key, 0xC0000001);
  }
  DWORD Start(const std::wstring& file, const std::wstring& args) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::wstring line = L"\"" + file + L"\"" + (args.empty() ? L"" : L" " + args);
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, program_.c_str(), &startup, &info))
      return 0;
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
    helpers_.push_back(info.dwProcessId);
    return info.dwProcessId;
  }
  static std::vector<DWORD> ProcessesOf(const std::wstring& path) {
    std::vector<DWORD> found;
    const std::wstring file = path.substr(path.rfind(L'\\') + 1);
    Handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL ok = Process32FirstW(snapshot.get(), &entry); ok; ok = Process32NextW(snapshot.get(), &entry)) {
      if (_wcsicmp(entry.szExeFile, file.c_str()) != 0) continue;
      Handle modules(CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, entry.th32ProcessID));
      MODULEENTRY32W module{};
      module.dwSize = sizeof module;
      if (Module32FirstW(modules.get(), &module) && _wcsicmp(module.szExePath, path.c_str()) == 0)
        found.push_back(entry.th32ProcessID);
    }
    return found;
  }
  struct Search {
    DWORD process;
    const wchar_t* className;
    const wchar_t* title;
    HWND found;
  };
  static BOOL CALLBACK Match(HWND window, LPARAM lp) {
    auto* search = reinterpret_cast<Search*>(lp);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (owner != search->process || wcscmp(name, search->className) != 0) return TRUE;
    if (search->title) {
      wchar_t text[256] = {};
      GetWindowTextW(window, text, 256);
      if (wcscmp(text, search->title) != 0) return TRUE;
    }
    search->found = window;
    return FALSE;
  }
  static HWND TopWindow(DWORD process, const wchar_t* className, const wchar_t* title) {
    Search search{process, className, title, nullptr};
    EnumWindows(Match, reinterpret_cast<LPARAM>(&search));
    return search.found;
  }

  TempFolder outer_;
  std::wstring program_ = outer_ / L"Albrix Folder\\";
  std::wstring name_, server_, serverFolder_;
  DWORD updater_ = 0;
  std::vector<DWORD> helpers_;
};

}  // namespace albrix::test

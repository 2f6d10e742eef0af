// The real updater with the real album and archive tool, against the suite's HTTP server:
// what it lists, downloads and installs, and that every failure leaves the installation
// exactly as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UpdaterProgram.h"
#include "ZipWriter.h"

namespace albrix::test {
namespace {

const wchar_t kTitle[] = L"DalvoStamvo在线升级";
const wchar_t kLatest[] = L"您安装的已是最新版本，无需升级！";
const wchar_t kDone[] = L"已成功升级至最新版本！";

// A version file: the newest versions, then the given sections.
std::string VersionText(const char* program, const char* data, const std::string& sections) {
  return std::string("[NEWVER]\r\nProVer=") + program + "\r\nDatVer=" + data + "\r\n" + sections;
}

std::string Line(const char* key, const std::string& bytes) {
  return std::string(key) + "=" + std::to_string(bytes.size()) + "\r\n";
}

// Runs the album and the updater until the updater's last message; answers that message
// (pressing OK) after unticking the given items and starting the transfers.
std::wstring RunToTheEnd(UpdaterProgram& run, const std::vector<int>& untick = {}) {
  HWND album = run.StartAlbum();
  if (!album) return L"(no album)";
  ShowWindow(album, SW_MINIMIZE);  // as its update button leaves it
  if (!run.StartUpdater()) return L"(did not start)";
  if (HWND frame = run.WaitForList()) {
    run.Untick(frame, untick);
    run.PressStart(frame);
  }
  const Box box = run.NextBox();
  if (!box.window) return L"(no message)";
  box.Press(IDOK);
  EXPECT_TRUE(run.WaitUpdaterEnded());
  EXPECT_EQ(box.title, kTitle);
  return box.text;
}

// ---- what is listed and installed

struct ListRow {
  const char* what;
  std::vector<int> untick;
  std::vector<std::pair<std::wstring, std::string>> expected;  // relative path -> bytes ("" = absent)
  const wchar_t* message;
  const wchar_t* programVersion;
  const wchar_t* dataVersion;
};

class UpdaterListTest : public ::testing::TestWithParam<ListRow> {
 protected:
  // Installed 1.2 / 1.0; the server has program 1.3 (two files) and data 1.1 (two files).
  void Arrange(UpdaterProgram& run) {
    run.SetInstalled(L"1.2", L"1.0");
    ASSERT_TRUE(WriteBytes(run.Folder() + L"data\\JT.dat", "old catalogue"));
    const std::string notes = Bytes("notes ", 5000), table = Bytes("table ", 300);
    run.Serve(L"notes.txt", notes);
    run.Serve(L"setup.pak", "");
    WriteZip(run.ServerPath(L"setup.pak"), {{"help/", ""}, {"help/index.txt", "help"}});
    const std::string pak = ReadBytes(run.ServerPath(L"setup.pak"));
    run.Serve(L"JT.dat", "new catalogue");
    run.Serve(L"TABLE.PAK", "");
    WriteZip(run.ServerPath(L"TABLE.PAK"), {{"BN.dat", table}});
    const std::string tablePak = ReadBytes(run.ServerPath(L"TABLE.PAK"));
    run.ServeVersionFile(
              VersionText("1.3", "1.1",
                          "[Pro1.2]\r\n" + Line("说明 notes.txt", notes) + Line("setup.pak", pak) +
                              "[Pro1.1]\r\n" + Line("旧 old.txt", notes) + "[Data1.0]\r\n" +
                              Line("目录 JT.dat", std::string("new catalogue")) + Line("表 TABLE.PAK", tablePak) +
                              "[OBJECTPATH]\r\nnotes.txt=$HOME\r\nJT.dat=data\r\nTABLE.PAK=data\r\n"));
  }
};

TEST_P(UpdaterListTest, TheTickedFilesAreInstalledAndTheNewestVersionsRecorded) {
  UpdaterProgram run;
  Arrange(run);
  EXPECT_EQ(RunToTheEnd(run, GetParam().untick), GetParam().message);
  for (const auto& [path, bytes] : GetParam().expected) {
    if (bytes.empty()) {
      EXPECT_FALSE(FileExists(run.Folder() + path)) << ToAnsi(path);
    } else {
      EXPECT_EQ(ReadBytes(run.Folder() + path), bytes) << ToAnsi(path);
    }
  }
  EXPECT_EQ(ReadIniString(L"UPDATE", L"ProVer", run.Profile()), GetParam().programVersion);
  EXPECT_EQ(ReadIniString(L"UPDATE", L"DatVer", run.Profile()), GetParam().dataVersion);
  EXPECT_FALSE(FileExists(run.Folder() + L"update.dat"));
  EXPECT_TRUE(run.WorkFiles().empty());
  // The album ran all along and is shown again.
  ASSERT_EQ(run.AlbumProcesses().size(), 1u);
  EXPECT_FALSE(IsIconic(run.RecordedWindow()));
}

const std::string kNotes = Bytes("notes ", 5000);

INSTANTIATE_TEST_SUITE_P(
    Choices, UpdaterListTest,
    ::testing::Values(
        ListRow{"everything",
                {},
                {{L"notes.txt", kNotes},
                 {L"help\\index.txt", "help"},
                 {L"data\\JT.dat", "new catalogue"},
                 {L"data\\BN.dat", Bytes("table ", 300)},
                 {L"old.txt", ""}},
                kDone,
                L"1.3",
                L"1.1"},
        ListRow{"the last two unticked",
                {3, 2},
                {{L"notes.txt", kNotes},
                 {L"help\\index.txt", "help"},
                 {L"data\\JT.dat", "old catalogue"},
                 {L"data\\BN.dat", ""}},
                kDone,
                L"1.3",
                L"1.1"},
        ListRow{"all unticked",
                {0, 1, 2, 3},
                {{L"notes.txt", ""}, {L"help\\index.txt", ""}, {L"data\\JT.dat", "old catalogue"}},
                kDone,
                L"1.3",
                L"1.1"}),
    RowName<ListRow>);

TEST(UpdaterList, EqualVersionsListNothingAndSaySo) {
  UpdaterProgram run;
  run.SetInstalled(L"1.2", L"1.2");
  run.ServeVersionFile(VersionText("1.2", "1.2", "[Pro1.2]\r\nx a.txt=3\r\n[Data1.2]\r\ny b.txt=3\r\n"));
  const Installed before = run.State();
  EXPECT_EQ(RunToTheEnd(run), kLatest);
  EXPECT_EQ(run.State(), before);
}

TEST(UpdaterList, OnlyTheNewerProgramsSectionIsListedAndAKeyWithoutABlankIsItsName) {
  UpdaterProgram run;
  run.SetInstalled(L"1.2", L"1.0");
  run.Serve(L"a.txt", "aaa");
  run.Serve(L"b.txt", "bbb");
  run.ServeVersionFile(
            VersionText("1.3", "1.0", "[Pro1.2]\r\na.txt=3\r\n[Data1.0]\r\ny b.txt=3\r\n"));
  EXPECT_EQ(RunToTheEnd(run), kDone);
  EXPECT_EQ(ReadBytes(run.Folder() + L"a.txt"), "aaa");
  EXPECT_FALSE(FileExists(run.Folder() + L"b.txt"));
  EXPECT_EQ(ReadIniString(L"UPDATE", L"ProVer", run.Profile()), L"1.3");
}

TEST(UpdaterList, WithTheAlbumNotRunningAtTheEndItIsStarted) {
  UpdaterProgram run;
  run.SetInstalled(L"1.2", L"1.2");
  run.ServeVersionFile(VersionText("1.2", "1.2", ""));
  WriteIniString(L"PROGRAME", L"hWnd", L"1", run.Profile());
  ASSERT_TRUE(run.StartUpdater());
  const Box box = run.NextBox();
  EXPECT_EQ(box.text, kLatest);
  box.Press(IDOK);
  ASSERT_TRUE(run.WaitUpdaterEnded());
  EXPECT_TRUE(WaitFor([&] { return run.AlbumProcesses().size() == 1 && run.RecordedWindow() != HWND(1); }));
}

// ---- a full update through the album's update button

TEST(UpdaterFull, TheAlbumIsClosedEverythingInstalledAndTheNewAlbumPutsTheNewUpdaterInPlace) {
  UpdaterProgram run;
  run.SetInstalled(L"1.2", L"1.0");
  const std::string album = ReadBytes(run.Folder() + L"Albrix.exe") + "MARKER-1.3";
  const std::string updater = ReadBytes(run.Folder() + L"update.exe") + "MARKER-NEW";
  const std::string catalogue = Bytes("catalogue ", 20000);
  run.Serve(L"Albrix.ex_", album);
  run.Serve(L"update.ex_", updater);
  run.Serve(L"JT.dat", catalogue);
  WriteZip(run.ServerPath(L"pictures.pak"),
           {{"pictures/", ""}, {"pictures/1990/a.bmp", "picture a"}, {"pictures/1991/b.bmp", "picture b"}});
  const std::string pak = ReadBytes(run.ServerPath(L"pictures.pak"));
  run.ServeVersionFile(
            VersionText("1.3", "1.1",
                        "[Pro1.2]\r\n" + Line("程序 Albrix.ex_", album) + Line("升级 update.ex_", updater) +
                            "[Data1.0]\r\n" + Line("目录 JT.dat", catalogue) + Line("图片 pictures.pak", pak) +
                            "[OBJECTPATH]\r\nJT.dat=data\r\npictures.pak=data\r\nAlbrix.ex_=$HOME\r\n"));
  HWND first = run.StartAlbum();
  ASSERT_NE(first, nullptr);
  DWORD firstProcess = 0;
  GetWindowThreadProcessId(first, &firstProcess);
  // The album's update button (its design place on the main window's background picture).
  HWND back = FindWindowExW(first, nullptr, L"AlbrixPictureBox", nullptr);
  ASSERT_NE(back, nullptr);
  UpdaterProgram::Click(ChildWindowFromPoint(back, POINT{560, 262}));
  HWND frame = nullptr;
  // The updater the album started.
  DWORD updaterProcess = 0;
  ASSERT_TRUE(WaitFor([&] {
    const std::vector<DWORD> started = run.UpdaterProcesses();
    if (!started.empty()) updaterProcess = started.front();
    return updaterProcess != 0;
  }));
  run.SetUpdater(updaterProcess);
  ASSERT_NE(frame = run.WaitForList(), nullptr);
  run.PressStart(frame);
  // Over 6 MB in blocks of 4096 bytes, each followed by a pause.
  const Box box = run.NextBox(150000);
  EXPECT_EQ(box.text, kDone);
  // The album got WM_CLOSE and ended before its program file was replaced.
  EXPECT_FALSE(UpdaterProgram::Running(firstProcess));
  box.Press(IDOK);
  ASSERT_TRUE(run.WaitUpdaterEnded());

  EXPECT_EQ(ReadBytes(run.Folder() + L"Albrix.exe"), album);
  EXPECT_EQ(ReadBytes(run.Folder() + L"data\\JT.dat"), catalogue);
  EXPECT_EQ(ReadBytes(run.Folder() + L"data\\pictures\\1990\\a.bmp"), "picture a");
  EXPECT_EQ(ReadBytes(run.Folder() + L"data\\pictures\\1991\\b.bmp"), "picture b");
  EXPECT_EQ(ReadBytes(run.Folder() + L"update\\update.ex_"), updater);
  EXPECT_EQ(run.WorkFiles(), std::vector<std::wstring>{L"update.ex_"});
  EXPECT_EQ(ReadIniString(L"UPDATE", L"ProVer", run.Profile()), L"1.3");
  EXPECT_EQ(ReadIniString(L"UPDATE", L"DatVer", run.Profile()), L"1.1");
  EXPECT_FALSE(FileExists(run.Folder() + L"update.dat"));
  // The updater started the new album, which recorded itself.
  HWND second = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    second = run.RecordedWindow();
    return second && second != first && IsWindow(second);
  }));
  // Its next start puts the new updater in place.
  run.EndAll();
  ASSERT_NE(run.StartAlbum(), nullptr);
  EXPECT_EQ(ReadBytes(run.Folder() + L"update.exe"), updater);
}

}  // namespace
}  // namespace albrix::test

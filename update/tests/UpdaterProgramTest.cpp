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

// The caption every message box of the updater carries; each edge row checks it on the box that
// ends its run.
const wchar_t kTitle[] = L"DalvoStamvo在线升级";
// Expected when the installed versions already equal the newest ones, as in the rows "equal
// versions" and "the album not running at the end".
const wchar_t kLatest[] = L"您安装的已是最新版本，无需升级！";
// Expected once something was installed: the other edge rows and the full update.
const wchar_t kDone[] = L"已成功升级至最新版本！";

// A version file: the newest versions, then the given sections.
std::string VersionText(const char* program, const char* data, const std::string& sections) {
  // VersionText("1.3", "1.1", s) gives "[NEWVER]\r\nProVer=1.3\r\nDatVer=1.1\r\n" followed by s
  // unchanged, so each section the caller passes must bring its own CRLFs.
  return std::string("[NEWVER]\r\nProVer=") + program + "\r\nDatVer=" + data + "\r\n" + sections;
}

std::string Line(const char* key, const std::string& bytes) {
  // The listed size comes from the served bytes themselves, so it cannot drift from them: Line("目录
  // JT.dat", catalogue) with 20000 bytes gives "目录 JT.dat=20000\r\n".
  return std::string(key) + "=" + std::to_string(bytes.size()) + "\r\n";
}

// ---- the edge cases: what is listed, what is installed, what becomes of the album

// A file the server offers. Bytes "<zip>" make an archive holding "sub/x.txt" ("in the
// archive"); bytes "<album>" are the built album program with marker bytes.
struct Served {
  const wchar_t* name;
  const char* bytes;
};

struct EdgeRow {
  const char* what;
  const wchar_t* installed[2];  // program, data
  std::string versionFile;      // UTF-8; "{ALBUM}" stands for the album program's size
  std::vector<Served> served;
  // Indexes unticked in this order: {2, 1} unticks the third item and then the second, each time
  // counting from the top of the list.
  std::vector<int> untick;
  // True starts the album and minimizes it; false leaves a window record of "1" in place of a
  // running album.
  bool albumRunning;
  const wchar_t* message;
  std::vector<Served> expected;  // below the program folder; bytes "" = absent
  const wchar_t* recorded[2];    // the versions afterwards
};

const char kArchive[] = "<zip>";
const char kAlbum[] = "<album>";

class UpdaterEdgeTest : public ::testing::TestWithParam<EdgeRow> {
 protected:
  // kAlbum becomes the built album with "MARKER-NEW" appended, so a replaced Albrix.exe is told
  // from the old one by its bytes; any other string is served as it stands.
  std::string BytesOf(const char* bytes) {
    if (std::string(bytes) == kAlbum) return ReadBytes(ExeFolder() + L"Albrix.exe") + "MARKER-NEW";
    return bytes;
  }
  void Arrange() {
    run.SetInstalled(GetParam().installed[0], GetParam().installed[1]);
    std::string version = GetParam().versionFile;
    // Only the first "{ALBUM}" is replaced; 7 is its length, and the number put in its place is
    // the size of the marked album that will be served.
    const size_t album = version.find("{ALBUM}");
    if (album != std::string::npos) version.replace(album, 7, std::to_string(BytesOf(kAlbum).size()));
    run.ServeVersionFile(version);
    for (const Served& file : GetParam().served) {
      // An archive row is served as a zip holding the folder "sub/" and "sub/x.txt", not as the
      // bytes "<zip>".
      if (std::string(file.bytes) == kArchive) {
        WriteZip(run.ServerPath(file.name), {{"sub/", ""}, {"sub/x.txt", "in the archive"}});
      } else {
        run.Serve(file.name, BytesOf(file.bytes));
      }
    }
  }

  UpdaterProgram run;
};

TEST_P(UpdaterEdgeTest, TheTickedFilesAreInstalledTheVersionsRecordedAndTheAlbumRunsAgain) {
  const EdgeRow& row = GetParam();
  Arrange();
  HWND album = nullptr;
  if (row.albumRunning) {
    ASSERT_NE(album = run.StartAlbum(), nullptr);
    ShowWindow(album, SW_MINIMIZE);  // as its update button leaves it
  } else {
    // No album runs, and "1" names no live window, so the updater has to start a new album; the
    // final check refuses HWND(1) as that album.
    WriteIniString(L"PROGRAME", L"hWnd", L"1", run.Profile());  // a window that is gone
  }
  ASSERT_TRUE(run.StartUpdater());
  // WaitForList returns null when a box comes before the list (equal versions), so the unticking
  // and the start are skipped and that box is read instead.
  if (HWND frame = run.WaitForList()) {
    run.Untick(frame, row.untick);
    run.PressStart(frame);
  }
  // NextBox gives up only after 30 s during which "update\" stops growing, so a slow transfer is
  // no reason to fail here.
  const Box box = run.NextBox();
  ASSERT_NE(box.window, nullptr);
  EXPECT_EQ(box.text, row.message);
  EXPECT_EQ(box.title, kTitle);
  box.Press(IDOK);
  ASSERT_TRUE(run.WaitUpdaterEnded());

  // An expected entry with empty bytes must be absent; any other entry is compared through
  // BytesOf, so "<album>" means the marked album.
  for (const Served& file : row.expected) {
    if (!*file.bytes) {
      EXPECT_FALSE(FileExists(run.Folder() + file.name)) << ToAnsi(file.name);
    } else {
      EXPECT_EQ(ReadBytes(run.Folder() + file.name), BytesOf(file.bytes)) << ToAnsi(file.name);
    }
  }
  EXPECT_EQ(ReadIniString(L"UPDATE", L"ProVer", run.Profile()), row.recorded[0]);
  EXPECT_EQ(ReadIniString(L"UPDATE", L"DatVer", run.Profile()), row.recorded[1]);
  EXPECT_FALSE(FileExists(run.Folder() + L"update.dat"));
  // An album window that still exists was restored, not restarted, and must be the only album
  // process; otherwise the updater must have started a fresh album that recorded its own window.
  if (album && IsWindow(album)) {
    EXPECT_FALSE(IsIconic(album));  // restored
    EXPECT_EQ(run.AlbumProcesses().size(), 1u);
  } else {
    // Started again: the new album records itself.
    EXPECT_TRUE(WaitFor([&] {
      HWND window = run.RecordedWindow();
      return run.AlbumProcesses().size() == 1 && window != album && window != HWND(1) && IsWindow(window);
    }));
  }
}

// RowName turns each row's description into its test name: "equal versions" becomes
// "equal_versions".
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, UpdaterEdgeTest,
    ::testing::Values(
        EdgeRow{"equal versions",
                {L"1.2", L"1.2"},
                "[NEWVER]\r\nProVer=1.2\r\nDatVer=1.2\r\n[Pro1.2]\r\n说明 a.txt=3\r\n[Data1.2]\r\n目录 b.txt=3\r\n",
                {{L"a.txt", "aaa"}, {L"b.txt", "bbb"}},
                {},
                true,
                kLatest,
                {{L"a.txt", ""}, {L"b.txt", ""}},
                {L"1.2", L"1.2"}},
        EdgeRow{"only the program newer",
                {L"1.2", L"1.0"},
                "[NEWVER]\r\nProVer=1.3\r\nDatVer=1.0\r\n[Pro1.2]\r\n说明 a.txt=3\r\n[Data1.0]\r\n目录 b.txt=3\r\n",
                {{L"a.txt", "aaa"}, {L"b.txt", "bbb"}},
                {},
                true,
                kDone,
                {{L"a.txt", "aaa"}, {L"b.txt", ""}},
                {L"1.3", L"1.0"}},
        EdgeRow{"a key without a blank",
                {L"1.2", L"1.0"},
                "[NEWVER]\r\nProVer=1.3\r\nDatVer=1.0\r\n[Pro1.2]\r\nsetup.txt=5\r\n",
                {{L"setup.txt", "setup"}},
                {},
                true,
                kDone,
                {{L"setup.txt", "setup"}},
                {L"1.3", L"1.0"}},
        EdgeRow{"the last items unticked",
                {L"1.2", L"1.0"},
                "[NEWVER]\r\nProVer=1.3\r\nDatVer=1.1\r\n[Pro1.2]\r\n一 a.txt=3\r\n二 b.txt=3\r\n[Data1.0]\r\n三 c.txt=3\r\n",
                {{L"a.txt", "aaa"}, {L"b.txt", "bbb"}, {L"c.txt", "ccc"}},
                {2, 1},
                true,
                kDone,
                {{L"a.txt", "aaa"}, {L"b.txt", ""}, {L"c.txt", ""}},
                {L"1.3", L"1.1"}},
        EdgeRow{"every item unticked",
                {L"1.2", L"1.0"},
                "[NEWVER]\r\nProVer=1.3\r\nDatVer=1.1\r\n[Pro1.2]\r\n一 a.txt=3\r\n[Data1.0]\r\n三 c.txt=3\r\n",
                {{L"a.txt", "aaa"}, {L"c.txt", "ccc"}},
                {0, 1},
                true,
                kDone,
                {{L"a.txt", ""}, {L"c.txt", ""}},
                {L"1.3", L"1.1"}},
        EdgeRow{"names in capitals",
                {L"1.2", L"1.0"},
                "[NEWVER]\r\nProVer=1.3\r\nDatVer=1.0\r\n[Pro1.2]\r\n包 SET.PAK=0\r\n升级 UPDATE.EX_=11\r\n"
                "程序 Albrix.EX_={ALBUM}\r\n",
                {{L"SET.PAK", kArchive}, {L"UPDATE.EX_", "new updater"}, {L"Albrix.EX_", kAlbum}},
                {},
                true,
                kDone,
                {{L"sub\\x.txt", "in the archive"},
                 {L"update\\UPDATE.EX_", "new updater"},
                 {L"UPDATE.EX_", ""},
                 {L"SET.PAK", ""},
                 {L"update\\SET.PAK", ""},
                 {L"Albrix.exe", kAlbum}},
                {L"1.3", L"1.0"}},
        EdgeRow{"target folders data home and none",
                {L"1.2", L"1.0"},
                "[NEWVER]\r\nProVer=1.3\r\nDatVer=1.0\r\n[Pro1.2]\r\n一 a.txt=3\r\n二 b.txt=3\r\n三 c.txt=3\r\n"
                "[OBJECTPATH]\r\na.txt=data\r\nb.txt=$HOME\r\n",
                {{L"a.txt", "aaa"}, {L"b.txt", "bbb"}, {L"c.txt", "ccc"}},
                {},
                true,
                kDone,
                {{L"data\\a.txt", "aaa"}, {L"a.txt", ""}, {L"b.txt", "bbb"}, {L"c.txt", "ccc"}},
                {L"1.3", L"1.0"}},
        EdgeRow{"the album not running at the end",
                {L"1.2", L"1.2"},
                "[NEWVER]\r\nProVer=1.2\r\nDatVer=1.2\r\n",
                {},
                {},
                false,
                kLatest,
                {},
                {L"1.2", L"1.2"}}),
    RowName<EdgeRow>);

// ---- a full update through the album's update button

TEST(UpdaterFull, TheAlbumIsClosedEverythingInstalledAndTheNewAlbumPutsTheNewUpdaterInPlace) {
  UpdaterProgram run;
  run.SetInstalled(L"1.2", L"1.0");
  // Both new programs are the built ones with a marker appended, so after the install their bytes
  // tell them from the files they replace.
  const std::string album = ReadBytes(run.Folder() + L"Albrix.exe") + "MARKER-1.3";
  const std::string updater = ReadBytes(run.Folder() + L"update.exe") + "MARKER-NEW";
  // 20000 bytes, the 10-byte seed repeated 2000 times.
  const std::string catalogue = Bytes("catalogue ", 20000);
  run.Serve(L"Albrix.ex_", album);
  run.Serve(L"update.ex_", updater);
  run.Serve(L"JT.dat", catalogue);
  WriteZip(run.ServerPath(L"pictures.pak"),
           {{"pictures/", ""}, {"pictures/1990/a.bmp", "picture a"}, {"pictures/1991/b.bmp", "picture b"}});
  // The archive is read back after it is written so the version file lists its real size.
  const std::string pak = ReadBytes(run.ServerPath(L"pictures.pak"));
  // Sections [Pro1.2] and [Data1.0] match the installed versions; [OBJECTPATH] sends the catalogue
  // and the archive to "data" and the album to $HOME, where Albrix.exe is checked below.
  run.ServeVersionFile(
            VersionText("1.3", "1.1",
                        "[Pro1.2]\r\n" + Line("程序 Albrix.ex_", album) + Line("升级 update.ex_", updater) +
                            "[Data1.0]\r\n" + Line("目录 JT.dat", catalogue) + Line("图片 pictures.pak", pak) +
                            "[OBJECTPATH]\r\nJT.dat=data\r\npictures.pak=data\r\nAlbrix.ex_=$HOME\r\n"));
  HWND first = run.StartAlbum();
  ASSERT_NE(first, nullptr);
  // Kept to check, once the box shows, that the updater ended this album before it replaced its
  // program file.
  DWORD firstProcess = 0;
  GetWindowThreadProcessId(first, &firstProcess);
  // The album's update button (its design place on the main window's background picture).
  HWND back = FindWindowExW(first, nullptr, L"AlbrixPictureBox", nullptr);
  ASSERT_NE(back, nullptr);
  // Click posts a button-down and a button-up at (5, 5) of the child window found at the button's
  // design place.
  UpdaterProgram::Click(ChildWindowFromPoint(back, POINT{560, 262}));
  HWND frame = nullptr;
  // The updater the album started.
  DWORD updaterProcess = 0;
  // The album started this updater, not run, so its id is looked up by path and handed over with
  // SetUpdater; WaitForList, NextBox and WaitUpdaterEnded all go by that id.
  ASSERT_TRUE(WaitFor([&] {
    const std::vector<DWORD> started = run.UpdaterProcesses();
    if (!started.empty()) updaterProcess = started.front();
    return updaterProcess != 0;
  }));
  run.SetUpdater(updaterProcess);
  ASSERT_NE(frame = run.WaitForList(), nullptr);
  run.PressStart(frame);
  // Over 6 MB in blocks of 4096 bytes, each followed by a pause.
  const Box box = run.NextBox();
  EXPECT_EQ(box.text, kDone);
  // The album got WM_CLOSE and ended before its program file was replaced.
  EXPECT_FALSE(UpdaterProgram::Running(firstProcess));
  box.Press(IDOK);
  ASSERT_TRUE(run.WaitUpdaterEnded());

  EXPECT_EQ(ReadBytes(run.Folder() + L"Albrix.exe"), album);
  EXPECT_EQ(ReadBytes(run.Folder() + L"data\\JT.dat"), catalogue);
  EXPECT_EQ(ReadBytes(run.Folder() + L"data\\pictures\\1990\\a.bmp"), "picture a");
  EXPECT_EQ(ReadBytes(run.Folder() + L"data\\pictures\\1991\\b.bmp"), "picture b");
  // The new updater cannot replace the running update.exe, so it waits in "update\" as the only
  // file left there.
  EXPECT_EQ(ReadBytes(run.Folder() + L"update\\update.ex_"), updater);
  EXPECT_EQ(run.WorkFiles(), std::vector<std::wstring>{L"update.ex_"});
  EXPECT_EQ(ReadIniString(L"UPDATE", L"ProVer", run.Profile()), L"1.3");
  EXPECT_EQ(ReadIniString(L"UPDATE", L"DatVer", run.Profile()), L"1.1");
  EXPECT_FALSE(FileExists(run.Folder() + L"update.dat"));
  // The updater started the new album, which recorded itself.
  HWND second = nullptr;
  // The window record changes only once the album the updater started has recorded itself.
  ASSERT_TRUE(WaitFor([&] {
    second = run.RecordedWindow();
    return second && second != first && IsWindow(second);
  }));
  // Its next start puts the new updater in place.
  run.EndAll();
  ASSERT_NE(run.StartAlbum(), nullptr);
  // The album's start moved the waiting update.ex_ into place as update.exe.
  EXPECT_EQ(ReadBytes(run.Folder() + L"update.exe"), updater);
}

}  // namespace
}  // namespace albrix::test

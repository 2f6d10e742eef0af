// Every way an update can fail leaves the installation exactly as it was: every file and
// folder below the program folder ("update\" included), the installed versions and the folder
// around it are compared before the run and after the updater's window has closed.
#include <winsock2.h>
// before windows.h
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UpdaterProgram.h"
#include "ZipWriter.h"
#include "support/ClosedPort.h"

namespace albrix::test {
namespace {

// The title each failure box must carry; the confirmation asked during a transfer has a different
// one.
const wchar_t kTitle[] = L"DalvoStamvo在线升级";

// Installed 1.2 / 1.0 with a program file, a catalogue and notes; the server offers new ones.
void ArrangeInstallation(UpdaterProgram& run) {
  // Installed program version 1.2 and data version 1.0. Offer lists its files under [Pro1.2],
  // matching that program version.
  run.SetInstalled(L"1.2", L"1.0");
  ASSERT_TRUE(WriteBytes(run.Folder() + L"data\\JT.dat", "old catalogue"));
  ASSERT_TRUE(WriteBytes(run.Folder() + L"readme.txt", "old notes"));
}

// A version file offering these lines (key=size) of the program's section, and an
// OBJECTPATH section.
void Offer(UpdaterProgram& run, const std::string& lines, const std::string& paths = "") {
  // NEWVER offers program 1.3 with data still 1.0. `lines` must end each line with "\r\n" itself,
  // as Line does. `paths` fills OBJECTPATH, whose lines name the folder a served file goes to, as
  // "JT.dat=data".
  run.ServeVersionFile("[NEWVER]\r\nProVer=1.3\r\nDatVer=1.0\r\n[Pro1.2]\r\n" + lines + "[OBJECTPATH]\r\n" + paths);
}

// For example Line("说明 readme.txt", 9) gives "说明 readme.txt=9\r\n": the label and file name form
// the key and the size is its value.
std::string Line(const std::string& key, size_t size) { return key + "=" + std::to_string(size) + "\r\n"; }

// A catalogue and notes that go well, then `last` (the file that fails).
void OfferGoodFilesAnd(UpdaterProgram& run, const std::string& last, size_t lastSize,
                       const std::string& paths = "") {
  // The listed size is taken from the served string itself, so the catalogue's line always matches
  // what the server sends.
  const std::string catalogue = Bytes("catalogue ", 9000);
  run.Serve(L"JT.dat", catalogue);
  run.Serve(L"readme.txt", "new notes");
  // The two good files are listed before `last`. The line for `last` is built by hand, so its size
  // need not match anything served. OBJECTPATH sends JT.dat to data, where ArrangeInstallation put
  // the old catalogue.
  Offer(run, Line("目录 JT.dat", catalogue.size()) + Line("说明 readme.txt", 9) + last + "=" + std::to_string(lastSize) + "\r\n",
        "JT.dat=data\r\n" + paths);
}

// One way to fail. `arrange` prepares the server and folders before the album starts, and
// `message` is the exact text the box must show.
struct FailureRow {
  const char* what;
  std::function<void(UpdaterProgram&)> arrange;
  const wchar_t* message;
  bool listed;       // the list shows before the failure
  bool windowStays;  // after the message the window stays until 取消 closes it
};

class UpdaterFailureTest : public ::testing::TestWithParam<FailureRow> {};

// Arranges, starts the album, snapshots, then runs the updater. It presses Start only if the list
// appeared and answers the box with OK, and cancels a window that stays. Everything is then
// compared with the snapshot.
TEST_P(UpdaterFailureTest, TheInstallationStaysAsItWasAndTheRunLeavesNothingInUpdate) {
  UpdaterProgram run;
  ArrangeInstallation(run);
  GetParam().arrange(run);
  // The album runs before the snapshot, so its presence is part of the state that must come back
  // at the end.
  ASSERT_NE(run.StartAlbum(), nullptr);
  // Taken after arranging and before the updater starts, so anything the updater changes or leaves
  // shows up as a difference.
  const Installed before = run.State();
  const WholeFolder whole = run.Whole();
  ASSERT_TRUE(run.StartUpdater());
  HWND frame = run.WaitForList();
  // Stops a row that gets the list unexpectedly, or none when one is expected, before it waits for
  // a box that depends on Start.
  ASSERT_EQ(frame != nullptr, GetParam().listed);
  if (frame) run.PressStart(frame);
  const Box box = run.NextBox();
  ASSERT_NE(box.window, nullptr);
  EXPECT_EQ(box.text, GetParam().message);
  EXPECT_EQ(box.title, kTitle);
  box.Press(IDOK);
  if (GetParam().windowStays) {
    // The box must be gone before UpdaterRunning is asked, so the check sees the updater after the
    // answer, not while it waits on the box.
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(box.window); }));
    EXPECT_TRUE(run.UpdaterRunning());
    run.PressCancel();
  }
  ASSERT_TRUE(run.WaitUpdaterEnded());
  EXPECT_EQ(run.State(), before);
  EXPECT_EQ(run.Whole(), whole);
  EXPECT_TRUE(run.WorkFiles().empty());
  EXPECT_FALSE(FileExists(run.Folder() + L"update.dat"));
  // Exactly one album process: the one started above has been replaced, or kept, without a second
  // one appearing.
  EXPECT_EQ(run.AlbumProcesses().size(), 1u);  // the album runs again
}

// The message for a version file the updater rejects before any list is shown; every row that uses
// it expects no list and a window that closes.
const wchar_t kBadVersionFile[] = L"版本信息文件有误，无法升级！";

// Rows where a download fails expect the window to stay until cancelled. Rows failing at
// installation, or at reading the version file, expect it to close after OK.
INSTANTIATE_TEST_SUITE_P(
    Failures, UpdaterFailureTest,
    ::testing::Values(
        FailureRow{"version file missing", [](UpdaterProgram&) {},
                   L"-2147220504: 下载 Version.txt 失败！", false, true},
        FailureRow{"update file missing",
                   [](UpdaterProgram& run) { OfferGoodFilesAnd(run, "新 gone.txt", 10); },
                   L"-2147220504: 下载 gone.txt 失败！", true, true},
        FailureRow{"transfer cut short with its length",
                   [](UpdaterProgram& run) {
                     run.Serve(L"cut.txt", Bytes("cut ", 10000));
                     // Per the row names, true cuts the transfer after it has stated its length
                     // and false cuts one sent without a length; the listed size still says 10000.
                     run.Cut(L"cut.txt", true);
                     OfferGoodFilesAnd(run, "新 cut.txt", 10000);
                   },
                   L"-2147220504: 下载 cut.txt 失败！", true, true},
        FailureRow{"transfer cut short without a length",
                   [](UpdaterProgram& run) {
                     run.Serve(L"cut.txt", Bytes("cut ", 10000));
                     run.Cut(L"cut.txt", false);
                     OfferGoodFilesAnd(run, "新 cut.txt", 10000);
                   },
                   L"-2147220504: 下载 cut.txt 失败！", true, true},
        FailureRow{"damaged archive",
                   [](UpdaterProgram& run) {
                     // a.txt of 3000 bytes gives the archive a body large enough for the damage
                     // below to fall inside it.
                     WriteZip(run.ServerPath(L"set.pak"), {{"a.txt", Bytes("a ", 3000)}, {"b.txt", "b"}});
                     std::string pak = ReadBytes(run.ServerPath(L"set.pak"));
                     // Flipping two bytes a third of the way in damages the archive but keeps its
                     // size, so the listed size still matches and the failure comes at
                     // installation. For a 900-byte archive, bytes 300 and 301 change.
                     pak[pak.size() / 3] ^= 0x5A;
                     pak[pak.size() / 3 + 1] ^= 0x5A;
                     run.Serve(L"set.pak", pak);
                     OfferGoodFilesAnd(run, "包 set.pak", pak.size());
                   },
                   L"无法安装 set.pak！升级已取消，程序未作任何更改。", true, false},
        FailureRow{"archive entry leaving its folder",
                   [](UpdaterProgram& run) {
                     // An entry whose backslashed name climbs above the folder the archive is
                     // installed into.
                     WriteZip(run.ServerPath(L"set.pak"), {{"a.txt", "a"}, {"..\\escaped.txt", "out"}});
                     OfferGoodFilesAnd(run, "包 set.pak", ReadBytes(run.ServerPath(L"set.pak")).size());
                   },
                   L"无法安装 set.pak！升级已取消，程序未作任何更改。", true, false},
        FailureRow{"archive entry leaving its folder by slashes",
                   [](UpdaterProgram& run) {
                     // The same escape, written with forward slashes after a real folder part.
                     WriteZip(run.ServerPath(L"set.pak"), {{"a.txt", "a"}, {"data/../../escaped.txt", "out"}});
                     OfferGoodFilesAnd(run, "包 set.pak", ReadBytes(run.ServerPath(L"set.pak")).size());
                   },
                   L"无法安装 set.pak！升级已取消，程序未作任何更改。", true, false},
        FailureRow{"target folder leaving the program folder",
                   [](UpdaterProgram& run) {
                     run.Serve(L"x.txt", "x");
                     // The file is harmless, but OBJECTPATH sends it to "..\x", above the program
                     // folder, so the version file is rejected before the list.
                     OfferGoodFilesAnd(run, "新 x.txt", 1, "x.txt=..\\x\r\n");
                   },
                   kBadVersionFile, false, false},
        FailureRow{"file name leaving the program folder",
                   [](UpdaterProgram& run) { OfferGoodFilesAnd(run, "新 ..\\x", 1); }, kBadVersionFile, false,
                   false},
        FailureRow{"file named like an existing folder",
                   [](UpdaterProgram& run) {
                     // 14 is the length of "fourteen bytes". Installing would put a file called
                     // data where ArrangeInstallation made the data folder for JT.dat.
                     run.Serve(L"data", "fourteen bytes");
                     OfferGoodFilesAnd(run, "数据 data", 14, "data=$HOME\r\n");
                   },
                   L"无法安装 data！升级已取消，程序未作任何更改。", true, false},
        FailureRow{"archive folder named like an existing file",
                   [](UpdaterProgram& run) {
                     // The first entry is a folder named readme.txt, where ArrangeInstallation put
                     // a file of that name.
                     WriteZip(run.ServerPath(L"set.pak"), {{"readme.txt/", ""}, {"readme.txt/x.txt", "x"}});
                     OfferGoodFilesAnd(run, "包 set.pak", ReadBytes(run.ServerPath(L"set.pak")).size());
                   },
                   L"无法安装 set.pak！升级已取消，程序未作任何更改。", true, false},
        FailureRow{"version file without its newest versions",
                   [](UpdaterProgram& run) {
                     run.Serve(L"readme.txt", "new notes");
                     // There is no NEWVER section, so the updater has no newest versions to
                     // compare against.
                     run.ServeVersionFile("[Pro1.2]\r\n说明 readme.txt=9\r\n[Data1.0]\r\n说明 readme.txt=9\r\n");
                   },
                   kBadVersionFile, false, false},
        FailureRow{"version file without its newest data version",
                   [](UpdaterProgram& run) {
                     run.Serve(L"readme.txt", "new notes");
                     // NEWVER has ProVer but no DatVer.
                     run.ServeVersionFile("[NEWVER]\r\nProVer=1.3\r\n[Pro1.2]\r\n说明 readme.txt=9\r\n");
                   },
                   kBadVersionFile, false, false}),
    RowName<FailureRow>);

// Names that are no file name of their own (the platform's device names, with and without an
// extension and in any case; control characters; characters no file name holds; parts the
// platform would shorten) or that name the working folder's own entries, as the name of a
// listed file, as a part of its target folder, and as an archive's entry (stored in UTF-8,
// so that any character reaches the archive tool as it is).
std::vector<FailureRow> RefusedNameRows() {
  struct Name {
    const char* what;
    const char* name;
  };
  // Device names in several cases and with extensions; each is both the row's description and the
  // listed file name.
  static const char* const devices[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2",    "COM3",   "COM4",
                                        "COM5", "COM6", "COM7", "COM8", "COM9", "LPT1",    "LPT2",   "LPT3",
                                        "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9",    "nul.txt", "Com1.log",
                                        "lpt9.dat.txt", "CONOUT$", "COM0", "lpt0.x"};
  // Names the working folder uses for its own entries, and names holding characters or endings no
  // file name may have.
  static const Name names[] = {{"the journal", "install.journal"},
                               {"the backup folder", "Backup"},
                               {"a numbered backup folder", "backup2"},
                               {"the stage folder", "stage"},
                               {"a tab", "tab\there.txt"},
                               {"a control character", "bell\x07.txt"},
                               {"a question mark", "what?.txt"},
                               {"a bar", "a|b.txt"},
                               {"angle brackets", "<x>.txt"},
                               {"quotes", "say \"hi\".txt"},
                               {"a star", "star*.txt"},
                               {"dots only", "..."},
                               {"a trailing dot", "notes."}};
  // Bad parts of a target folder in OBJECTPATH; the file itself, x.txt, is served and harmless.
  static const Name folders[] = {{"folder data NUL", "data\\NUL"},
                                 {"folder aux", "aux"},
                                 {"folder com3 with extension", "data\\com3.x\\maps"},
                                 {"folder with a tab", "Albrix.exe\tz"},
                                 {"folder with angle brackets", "data\\<x>"},
                                 {"folder of dots only", "data\\...\\maps"},
                                 {"folder of a blank only", "data\\ \\maps"},
                                 {"folder with a trailing dot", "data\\maps.\\x"}};
  // Entry names reach the archive in UTF-8, so superscript digits and other non-ASCII characters
  // arrive unchanged.
  static const Name entries[] = {{"entry COM superscript one", "COM¹"},
                                 {"entry COM superscript two", "com².txt"},
                                 {"entry COM superscript three", "data/COM³.log"},
                                 {"entry LPT superscript one", "LPT¹"},
                                 {"entry LPT superscript two", "lpt².dat"},
                                 {"entry LPT superscript three", "LPT³ .x.y"},
                                 {"entry with a trailing dot", "notes."}};
  std::vector<FailureRow> rows;
  // The row's lambda keeps `name` by value; it points into the static arrays above, so it stays
  // valid after RefusedNameRows returns.
  const auto listed = [&rows](const char* what, const char* name) {
    rows.push_back({what, [name](UpdaterProgram& run) { OfferGoodFilesAnd(run, std::string("新 ") + name, 1); },
                    kBadVersionFile, false, false});
  };
  for (const char* name : devices) listed(name, name);
  for (const Name& name : names) listed(name.what, name.name);
  for (const Name& folder : folders)
    rows.push_back({folder.what,
                    [folder](UpdaterProgram& run) {
                      run.Serve(L"x.txt", "x");
                      OfferGoodFilesAnd(run, "新 x.txt", 1, std::string("x.txt=") + folder.name + "\r\n");
                    },
                    kBadVersionFile, false, false});
  for (const Name& entry : entries)
    rows.push_back({entry.what,
                    [entry](UpdaterProgram& run) {
                      // kUtf8Name marks the entry's name as UTF-8; a.txt comes first, so the
                      // archive also holds a harmless entry.
                      WriteZip(run.ServerPath(L"set.pak"), {{"a.txt", "a"}, {entry.name, "x", Z_DEFLATED, kUtf8Name}});
                      OfferGoodFilesAnd(run, "包 set.pak", ReadBytes(run.ServerPath(L"set.pak")).size());
                    },
                    L"无法安装 set.pak！升级已取消，程序未作任何更改。", true, false});
  return rows;
}

// The same test again, over the generated rows.
INSTANTIATE_TEST_SUITE_P(RefusedNames, UpdaterFailureTest, ::testing::ValuesIn(RefusedNameRows()),
                         RowName<FailureRow>);

TEST(UpdaterFailure, ServerDownAsksAgainOnRetryAndCancelClosesTheWindow) {
  UpdaterProgram run;
  ArrangeInstallation(run);
  // The server is a local port from ClosedPort, where the test expects every connection to fail.
  run.UseServer(L"http://127.0.0.1:" + std::to_wstring(ClosedPort()));
  ASSERT_NE(run.StartAlbum(), nullptr);
  const Installed before = run.State();
  const WholeFolder whole = run.Whole();
  ASSERT_TRUE(run.StartUpdater());
  Box box = run.NextBox();
  EXPECT_EQ(box.text, L"无法连接到服务器！");
  // Both choices must be offered: Retry tries again and Cancel ends the run.
  ASSERT_TRUE(box.Has(IDRETRY) && box.Has(IDCANCEL));
  box.Press(IDRETRY);
  // Waits for the first box to close, so the next box found is the one from the retry and not the
  // same one again.
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(box.window); }));
  box = run.NextBox();
  EXPECT_EQ(box.text, L"无法连接到服务器！");
  box.Press(IDCANCEL);
  ASSERT_TRUE(run.WaitUpdaterEnded());
  EXPECT_EQ(run.State(), before);
  EXPECT_EQ(run.Whole(), whole);
  EXPECT_TRUE(run.WorkFiles().empty());
}

TEST(UpdaterFailure, AFileHeldOpenFailsTheInstallationAndOnceReleasedASecondRunCompletes) {
  UpdaterProgram run;
  ArrangeInstallation(run);
  run.Serve(L"notes2.txt", "notes two");
  OfferGoodFilesAnd(run, "新 notes2.txt", 9);
  ASSERT_NE(run.StartAlbum(), nullptr);
  const Installed before = run.State();
  const WholeFolder whole = run.Whole();
  {
    // Share mode 0 lets no one else open readme.txt until `held` closes at the end of this block,
    // so replacing it must fail.
    Handle held(CreateFileW((run.Folder() + L"readme.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    EXPECT_EQ(run.StartAllAndAnswer(), L"无法安装 readme.txt！升级已取消，程序未作任何更改。");
  }
  // Checked after the handle is released, so the comparison reads the installation as the failed
  // run left it.
  EXPECT_EQ(run.State(), before);
  EXPECT_EQ(run.Whole(), whole);
  EXPECT_TRUE(run.WorkFiles().empty());

  // The same offer, with nothing held open, now installs everything, and the profile records the
  // new program version 1.3.
  EXPECT_EQ(run.StartAllAndAnswer(), L"已成功升级至最新版本！");
  EXPECT_EQ(ReadBytes(run.Folder() + L"readme.txt"), "new notes");
  EXPECT_EQ(ReadBytes(run.Folder() + L"notes2.txt"), "notes two");
  EXPECT_EQ(ReadIniString(L"UPDATE", L"ProVer", run.Profile()), L"1.3");
}

TEST(UpdaterFailure, AnAlbumThatIgnoresWmCloseFailsTheInstallationWithNothingTouched) {
  UpdaterProgram run;
  ArrangeInstallation(run);
  ASSERT_TRUE(WriteBytes(run.Folder() + L"Albrix.exe", "old program"));
  run.Serve(L"Albrix.ex_", "new program");
  // 11 is the length of "new program".
  OfferGoodFilesAnd(run, "程序 Albrix.ex_", 11);
  WriteIniString(L"PROGRAME", L"ExeName", L"Albrix", run.Profile());
  // Given only the profile, StandInAlbum's window ignores WM_CLOSE. The profile path is quoted so
  // it stays one argument.
  ASSERT_NE(run.StartHelper(L"StandInAlbum.exe", L"\"" + run.Profile() + L"\""), 0u);
  HWND stubborn = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (stubborn = run.RecordedWindow()) != nullptr; }));
  const Installed before = run.State();
  const WholeFolder whole = run.Whole();
  EXPECT_EQ(run.StartAllAndAnswer(), L"无法安装 Albrix.ex_！升级已取消，程序未作任何更改。");
  EXPECT_EQ(run.State(), before);
  EXPECT_EQ(run.Whole(), whole);
  EXPECT_TRUE(run.WorkFiles().empty());
  EXPECT_TRUE(IsWindow(stubborn));
}

// The size of a file that is being written (it cannot be opened for reading then).
DWORD SizeOf(const std::wstring& file) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  // Only the low 32 bits are read, enough for the sizes used here. A file that cannot be examined
  // counts as 0 bytes.
  return GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data) ? data.nFileSizeLow : 0;
}

TEST(UpdaterFailure, CancelWithTheListShownClosesTheWindowAndChangesNothing) {
  UpdaterProgram run;
  ArrangeInstallation(run);
  OfferGoodFilesAnd(run, "新 more.txt", 4);
  ASSERT_NE(run.StartAlbum(), nullptr);
  const Installed before = run.State();
  const WholeFolder whole = run.Whole();
  ASSERT_TRUE(run.StartUpdater());
  // The list appears, but Start is never pressed.
  ASSERT_NE(run.WaitForList(), nullptr);
  run.PressCancel();
  ASSERT_TRUE(run.WaitUpdaterEnded());
  EXPECT_EQ(run.State(), before);
  EXPECT_EQ(run.Whole(), whole);
  EXPECT_TRUE(run.WorkFiles().empty());
  EXPECT_FALSE(FileExists(run.Folder() + L"update.dat"));
}

TEST(UpdaterFailure, CancelOrClosingDuringATransferAsksAndNoGoesOnWhileYesStopsAndClosesWithNothingKept) {
  UpdaterProgram run;
  ArrangeInstallation(run);
  // 600000 bytes is 147 blocks of 4096, the last one partly filled.
  const size_t size = 600000;  // some seconds in blocks of 4096 bytes
  run.Serve(L"big.dat", Bytes("big ", size));
  OfferGoodFilesAnd(run, "大 big.dat", size);
  ASSERT_NE(run.StartAlbum(), nullptr);
  const Installed before = run.State();
  const WholeFolder whole = run.Whole();
  ASSERT_TRUE(run.StartUpdater());
  HWND frame = run.WaitForList();
  ASSERT_NE(frame, nullptr);
  run.PressStart(frame);
  const std::wstring partial = run.Folder() + L"update\\big.dat";
  // Cancelling only once the partial file exists ensures the question is asked during the
  // transfer.
  ASSERT_TRUE(WaitFor([&] { return FileExists(partial); }));
  // No comes first and must let the transfer go on; Yes comes second and must end the run.
  for (int answer : {IDNO, IDYES}) {
    // Cancelling by the button, then by closing the window.
    if (answer == IDNO) {
      run.PressCancel();
    } else {
      PostMessageW(run.UpdaterWindow(), WM_CLOSE, 0, 0);
    }
    const Box box = run.NextBox();
    EXPECT_EQ(box.text, L"真的要取消升级过程?");
    EXPECT_EQ(box.title, L"Update");  // the updater's own title
    EXPECT_TRUE(box.Has(IDYES) && box.Has(IDNO));
    box.Press(answer);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(box.window); }));
    if (answer == IDNO) {
      // The transfer goes on.
      const DWORD sofar = SizeOf(partial);
      // The file keeps growing after No, which shows the transfer goes on.
      EXPECT_TRUE(WaitFor([&] { return SizeOf(partial) > sofar; }));
      EXPECT_TRUE(run.UpdaterRunning());
    }
  }
  // After Yes the updater ends by itself, and the partial download must be gone with everything
  // else.
  ASSERT_TRUE(run.WaitUpdaterEnded());
  EXPECT_EQ(run.State(), before);
  EXPECT_EQ(run.Whole(), whole);
  EXPECT_TRUE(run.WorkFiles().empty());
}

}  // namespace
}  // namespace albrix::test

// An installation cut short (the updater stopped after its first replaced file, or after its
// last with the new versions, as a power cut would stop it) is put back by the updater's
// next start, byte for byte; a file that cannot be put back keeps its original in the backup
// folder, which the message names. The putting back may itself be cut short any number of
// times, runs beside the album (which it closes first), and leaves a journal it cannot trust
// untouched.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "UpdaterProgram.h"
#include "ZipWriter.h"

namespace albrix::test {
namespace {

const wchar_t kRestored[] = L"上次升级没有完成，原来的文件已全部恢复。";
// The seams that end the updater as a power cut would: once so many files of the
// installation are in place, or once so many changes of an undo are done.
const wchar_t kStopVariable[] = L"ALBRIX_INSTALL_STOP_AFTER";
const wchar_t kUndoStopVariable[] = L"ALBRIX_UNDO_STOP_AFTER";

// Runs the updater, starts the installation of everything listed and waits until the seam
// has stopped it after this many files.
void InstallAndStopAfter(UpdaterProgram& run, int files) {
  SetEnvironmentVariableW(kStopVariable, std::to_wstring(files).c_str());
  ASSERT_TRUE(run.StartUpdater());
  HWND frame = run.WaitForList();
  ASSERT_NE(frame, nullptr);
  run.PressStart(frame);
  // However long the transfers take while they go on: the run ends, or a message comes.
  const Box box = run.NextBox();
  SetEnvironmentVariableW(kStopVariable, nullptr);
  ASSERT_FALSE(run.UpdaterRunning()) << "the installation did not stop; the updater says " << ToAnsi(box.text);
}

class UpdaterResumeTest : public ::testing::Test {
 protected:
  // Installed 1.2 / 1.0; the server offers a new catalogue (in "data", replacing the old
  // one: the first file put in place), new notes and a new file.
  void SetUp() override {
    run.SetInstalled(L"1.2", L"1.0");
    ASSERT_TRUE(WriteBytes(run.Folder() + L"data\\JT.dat", "old catalogue"));
    ASSERT_TRUE(WriteBytes(run.Folder() + L"readme.txt", "old notes"));
    run.Serve(L"JT.dat", Bytes("catalogue ", 9000));
    run.Serve(L"readme.txt", "new notes");
    run.Serve(L"maps.dat", "new maps");
    run.ServeVersionFile(
        "[NEWVER]\r\nProVer=1.3\r\nDatVer=1.0\r\n[Pro1.2]\r\n目录 JT.dat=9000\r\n说明 readme.txt=9\r\n"
        "地图 maps.dat=8\r\n[OBJECTPATH]\r\nJT.dat=data\r\nmaps.dat=data\\maps\r\n");
    before = run.State();
  }

  // Runs the updater until the installation stops after this many files: the new catalogue
  // first, the new versions last.
  void InstallAndStopAfter(int files) {
    albrix::test::InstallAndStopAfter(run, files);
    ASSERT_EQ(ReadBytes(run.Folder() + L"data\\JT.dat"), Bytes("catalogue ", 9000));
    ASSERT_EQ(ReadBytes(run.Folder() + L"readme.txt"), files > 1 ? "new notes" : "old notes");
    ASSERT_EQ(ReadIniString(L"UPDATE", L"ProVer", run.Profile()), files > 3 ? L"1.3" : L"1.2");
  }
  // Starts the updater and answers its first message; the message.
  std::wstring StartAndAnswer() {
    if (!run.StartUpdater()) return L"";
    const Box box = run.NextBox();
    if (!box.window) return L"";
    afterBox = run.State();
    box.Press(IDOK);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(box.window); }));
    return box.text;
  }

  // The next start puts everything back before the box says so, then the update goes on as
  // usual: the list is offered again, and 取消 leaves nothing behind. No backup and no
  // journal stays; the stopped run's downloads may, as a failed transfer's do.
  void ExpectRestoredAndOfferedAgain() {
    EXPECT_EQ(StartAndAnswer(), kRestored);
    EXPECT_EQ(afterBox, before);
    ASSERT_NE(run.WaitForList(), nullptr);
    run.PressCancel();
    ASSERT_TRUE(run.WaitUpdaterEnded());
    EXPECT_EQ(run.State(), before);
    for (const std::wstring& file : run.WorkFiles())
      EXPECT_TRUE(file == L"JT.dat" || file == L"readme.txt" || file == L"maps.dat") << ToAnsi(file);
  }

  UpdaterProgram run;
  Installed before, afterBox;
};

class UpdaterResumeAfterTest : public UpdaterResumeTest, public ::testing::WithParamInterface<int> {};

TEST_P(UpdaterResumeAfterTest, TheNextStartPutsEveryFileAndTheVersionsBackAndThenOffersTheUpdateAgain) {
  InstallAndStopAfter(GetParam());
  ExpectRestoredAndOfferedAgain();
}

INSTANTIATE_TEST_SUITE_P(StoppedAfterFiles, UpdaterResumeAfterTest, ::testing::Values(1, 4));

// A patch over a patch: two archives carry the catalogue's index, so the installation puts
// two files in one place, after a new file. The whole program folder is compared, "update\"
// and "info.dat" included: after the undo only the stopped run's downloads and version file
// are new.
class UpdaterPatchOverPatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    run.SetInstalled(L"1.2", L"1.0");
    ASSERT_TRUE(WriteBytes(run.Folder() + L"data\\Type.dat", "[TYPE]\r\nold index\r\n"));
    WriteZip(run.ServerPath(L"one.pak"), {{"Type.dat", "[TYPE]\r\nfirst patch\r\n"}});
    WriteZip(run.ServerPath(L"two.pak"), {{"Type.dat", "[TYPE]\r\nsecond patch\r\n"}});
    run.Serve(L"readme.txt", "new notes");
    const std::string version =
        "[NEWVER]\r\nProVer=1.3\r\nDatVer=1.0\r\n[Pro1.2]\r\n说明 readme.txt=9\r\n补丁一 one.pak=" +
        std::to_string(ReadBytes(run.ServerPath(L"one.pak")).size()) + "\r\n补丁二 two.pak=" +
        std::to_string(ReadBytes(run.ServerPath(L"two.pak")).size()) +
        "\r\n[OBJECTPATH]\r\none.pak=data\r\ntwo.pak=data\r\n";
    run.ServeVersionFile(version);
    ASSERT_NE(run.StartAlbum(), nullptr);
    before = Whole();
  }
  // The program folder's files and folders with their bytes. Which window the album has
  // recorded is left out: the updater starts the album again when it closes.
  FolderContents Whole() const {
    FolderContents contents = ContentsOf(run.Folder());
    std::string& profile = contents[L"info.dat"];
    const size_t record = profile.find("hWnd=");
    if (record != std::string::npos) profile.replace(record, profile.find('\r', record) - record, "hWnd=(album)");
    return contents;
  }
  void TearDown() override { SetEnvironmentVariableW(kUndoStopVariable, nullptr); }

  // Runs the updater until the installation stops after its last file, the new versions.
  void InstallAndStopAtTheEnd() {
    InstallAndStopAfter(run, 4);
    ASSERT_EQ(ReadBytes(run.Folder() + L"data\\Type.dat"), "[TYPE]\r\nsecond patch\r\n");
    ASSERT_EQ(ReadIniString(L"UPDATE", L"ProVer", run.Profile()), L"1.3");
    // What the stopped run downloaded stays where it put it.
    stopped = before;
    for (const wchar_t* name : {L"update\\readme.txt", L"update\\one.pak", L"update\\two.pak", L"update.dat"})
      stopped[name] = ReadBytes(run.Folder() + name);
    stopped[L"update\\"];
  }
  // Starts the updater and waits for its first message, or for the list when none comes;
  // false when the process ended before either (the undo was cut short).
  bool StartAndWait(Box& box) {
    if (!run.StartUpdater()) return false;
    box = Box();
    if (run.WaitForList()) return true;
    if (!run.UpdaterRunning()) return false;
    box = run.NextBox();
    return box.window != nullptr;
  }
  // Answers the message, if there was one, and closes the updater at its list.
  void AnswerAndCancel(const Box& box) {
    if (box.window) {
      box.Press(IDOK);
      ASSERT_TRUE(WaitFor([&] { return !IsWindow(box.window); }));
    }
    ASSERT_NE(run.WaitForList(), nullptr);
    run.PressCancel();
    ASSERT_TRUE(run.WaitUpdaterEnded());
  }

  UpdaterProgram run;
  FolderContents before, stopped;
};

// A folder's contents as lines of names, sizes and digests of the bytes, to compare.
std::string Listing(const FolderContents& contents) {
  std::string listing;
  for (const auto& [path, bytes] : contents)
    listing += ToAnsi(path) + " " + std::to_string(bytes.size()) + " " + std::to_string(std::hash<std::string>()(bytes)) + "\n";
  return listing;
}

TEST_F(UpdaterPatchOverPatchTest, ANewFileHeldOpenIsNamedAsNewAndOnceFreeEveryOriginalIsBack) {
  InstallAndStopAtTheEnd();
  Box box;
  {
    Handle held(CreateFileW((run.Folder() + L"readme.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    ASSERT_TRUE(StartAndWait(box));
    EXPECT_EQ(box.text, L"上次升级没有完成。以下新文件未能删除：\r\n    readme.txt\r\n"
                        L"请关闭正在使用这些文件的程序，然后再次运行升级程序。");
    box.Press(IDOK);
    ASSERT_TRUE(run.WaitUpdaterEnded());
    EXPECT_TRUE(FileExists(run.Folder() + L"update\\install.journal"));
    ASSERT_NE(run.WaitForAlbum(), nullptr);
  }
  // Closing, that start deleted the version file, as every run does.
  stopped.erase(L"update.dat");
  ASSERT_TRUE(StartAndWait(box));
  EXPECT_EQ(box.text, kRestored);
  EXPECT_EQ(Listing(Whole()), Listing(stopped));
  AnswerAndCancel(box);
}

TEST_F(UpdaterPatchOverPatchTest, AJournalWithALineThatFailsACheckIsLeftWholeWithEveryBackupAndTheMessageSaysSo) {
  InstallAndStopAtTheEnd();
  const std::wstring journal = run.Folder() + L"update\\install.journal";
  ASSERT_TRUE(WriteBytes(journal, ReadBytes(journal) + "file\tN\t..\\Albrix.exe\n"));
  // What the start may remove all the same: the staged files, and the version file on closing.
  FolderContents expected = Whole();
  for (auto entry = expected.begin(); entry != expected.end();)
    entry = entry->first.rfind(L"update\\stage\\", 0) == 0 || entry->first == L"update.dat" ? expected.erase(entry)
                                                                                             : std::next(entry);
  Box box;
  ASSERT_TRUE(StartAndWait(box));
  EXPECT_EQ(box.text, L"上次升级没有完成，但它的记录文件 " + journal + L" 有误，无法恢复原来的文件。原来的文件仍保存在文件夹 " +
                          run.Folder() + L"update\\ 中，请不要删除。");
  box.Press(IDOK);
  ASSERT_TRUE(run.WaitUpdaterEnded());
  EXPECT_EQ(Listing(Whole()), Listing(expected));
}

// The undo cut short after every number of its changes, and started again until it ends.
class UpdaterUndoCutTest : public UpdaterPatchOverPatchTest, public ::testing::WithParamInterface<int> {};

TEST_P(UpdaterUndoCutTest, EveryStartAfterAnUndoCutShortGoesOnAndTheLastLeavesEveryOriginal) {
  InstallAndStopAtTheEnd();
  SetEnvironmentVariableW(kUndoStopVariable, std::to_wstring(GetParam()).c_str());
  Box box;
  int cuts = 0;
  while (!StartAndWait(box)) ASSERT_LT(++cuts, 20) << "the undo does not get on";
  EXPECT_GT(cuts, 0);
  // The start that ends the undo says so; after a cut that left only the journal and the
  // backup folder to remove there is nothing to say.
  if (box.window) EXPECT_EQ(box.text, kRestored);
  EXPECT_EQ(Listing(Whole()), Listing(stopped));
  AnswerAndCancel(box);
}

// The undo of this installation makes eight changes: each new file moved aside and deleted,
// each original moved back.
INSTANTIATE_TEST_SUITE_P(CutAfterChanges, UpdaterUndoCutTest, ::testing::Range(1, 9));

TEST_F(UpdaterResumeTest, AFileHeldOpenAtTheNextStartKeepsItsOriginalInTheNamedBackupFolder) {
  InstallAndStopAfter(1);
  const std::wstring backups = run.Folder() + L"update\\backup\\";
  {
    Handle held(
        CreateFileW((run.Folder() + L"data\\JT.dat").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    const std::wstring message = StartAndAnswer();
    EXPECT_NE(message.find(L"data\\JT.dat"), std::wstring::npos) << ToAnsi(message);
    EXPECT_NE(message.find(backups), std::wstring::npos) << ToAnsi(message);
    // The updater closes: nothing new is installed over a file that waits to be put back.
    ASSERT_TRUE(run.WaitUpdaterEnded());
    ASSERT_NE(run.WaitForAlbum(), nullptr);
    EXPECT_EQ(ReadBytes(backups + L"data\\JT.dat"), "old catalogue");
    EXPECT_EQ(ReadBytes(run.Folder() + L"readme.txt"), "old notes");
  }
  // Once the file is free the next start puts it back.
  ExpectRestoredAndOfferedAgain();
}

// The window an "info.dat" records.
HWND RecordIn(const std::wstring& profile) {
  const std::wstring text = ReadIniString(L"PROGRAME", L"hWnd", profile);
  return text.empty() ? nullptr : reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::stoul(text)));
}

std::wstring Quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

// Put back beside a running album: the album is asked to close before any file goes back; a
// library in use (the updater's own window has the new one loaded: it can be renamed, never
// deleted) goes back all the same; and the album's window record stays the album's, not the
// one the stopped run's backup of "info.dat" holds.
TEST(UpdaterResumeBesideTheAlbum, TheAlbumClosesFirstALibraryInUseGoesBackAndTheRecordStaysTheAlbums) {
  UpdaterProgram run;
  TempFolder scratch;
  run.SetInstalled(L"1.2", L"1.0");
  // The profile names a window of another program, as a record of a run long ago may.
  const std::wstring otherProfile = scratch / L"other.ini";
  ASSERT_NE(run.StartHelper(L"StandInAlbum.exe", Quoted(otherProfile)), 0u);
  HWND other = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (other = RecordIn(otherProfile)) != nullptr; }));
  WriteIniString(L"PROGRAME", L"hWnd", std::to_wstring(reinterpret_cast<UINT_PTR>(other)), run.Profile());
  // The new build: the same library with bytes after its image, which loading ignores.
  const std::wstring target = run.Folder() + L"VelmoButton.ocx";
  const std::string library = ReadBytes(target), newLibrary = library + "new build";
  run.Serve(L"VelmoButton.ocx", newLibrary);
  run.ServeVersionFile("[NEWVER]\r\nProVer=1.3\r\nDatVer=1.0\r\n[Pro1.2]\r\n按钮 VelmoButton.ocx=" +
                       std::to_string(newLibrary.size()) + "\r\n");
  const Installed before = run.State();
  InstallAndStopAfter(run, 2);
  ASSERT_EQ(ReadBytes(target), newLibrary);

  // The album runs again and records itself; asked to close, it keeps a copy of the profile.
  const std::wstring atClose = scratch / L"at close.ini";
  ASSERT_NE(run.StartHelper(L"StandInAlbum.exe", Quoted(run.Profile()) + L" " + Quoted(run.Profile()) + L" " + Quoted(atClose)), 0u);
  HWND album = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (album = run.RecordedWindow()) != other && album; }));
  ASSERT_TRUE(run.StartUpdater());
  const Box box = run.NextBox();
  EXPECT_EQ(box.text, kRestored);
  EXPECT_EQ(ReadIniString(L"UPDATE", L"ProVer", atClose), L"1.3") << "a file went back before the album was asked to close";
  EXPECT_FALSE(IsWindow(album));
  EXPECT_EQ(ReadBytes(target), library);
  EXPECT_EQ(run.State(), before);
  EXPECT_EQ(run.RecordedWindow(), album);
  box.Press(IDOK);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(box.window); }));
  ASSERT_NE(run.WaitForList(), nullptr);
  run.PressCancel();
  ASSERT_TRUE(run.WaitUpdaterEnded());
  // The closed album starts again; the other program's window is left alone.
  EXPECT_NE(run.WaitForAlbum(), nullptr);
  EXPECT_FALSE(IsWindowVisible(other));

  // The new library the updater had loaded could not be deleted: it goes with the journal
  // and the backup folder at the next start, without a word.
  ASSERT_TRUE(run.StartUpdater());
  ASSERT_NE(run.WaitForList(), nullptr);
  EXPECT_FALSE(FileExists(run.Folder() + L"update\\install.journal"));
  EXPECT_FALSE(FileExists(run.Folder() + L"update\\backup"));
  EXPECT_EQ(run.State(), before);
  run.PressCancel();
  ASSERT_TRUE(run.WaitUpdaterEnded());
}

}  // namespace
}  // namespace albrix::test

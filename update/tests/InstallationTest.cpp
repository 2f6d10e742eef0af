// The installation step on real folders: new files go in all together or not at all.
#include "Installation.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <vector>

#include "FileTree.h"
#include "FolderContents.h"
#include "Handle.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace albrix::test {
namespace {

class InstallationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateDirectoryW(program.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((program + L"update").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((program + L"data").c_str(), nullptr));
    ASSERT_TRUE(WriteBytes(program + L"Albrix.exe", "old program"));
    ASSERT_TRUE(WriteBytes(program + L"data\\JT.dat", "old catalogue"));
    ASSERT_TRUE(WriteBytes(program + L"readme.txt", "old notes"));
  }
  // A new file in the working folder, as a finished transfer leaves it.
  std::wstring Source(const std::wstring& name, const std::string& bytes) {
    const std::wstring path = work + name;
    EXPECT_TRUE(WriteBytes(path, bytes));
    // Recording the name lets LeftInWork tell sources from what the installation itself leaves.
    sources.insert(name);
    return path;
  }
  // What the working folder holds besides the new files: backups and the journal.
  FolderContents LeftInWork() {
    // An empty result means neither backups nor journal remain.
    return ContentsOf(work, [&](const std::wstring& path) { return sources.count(path) != 0; });
  }
  // A journal of an installation cut short, naming "backup\" and these steps.
  void WriteJournal(const std::vector<InstallationJournal::Step>& steps) {
    // Begin names the backup folder, each Record appends a step, and Keep leaves the file for the
    // Resume calls below to find.
    InstallationJournal journal(journalFile);
    ASSERT_TRUE(journal.Begin(L"backup\\"));
    for (const InstallationJournal::Step& step : steps) ASSERT_TRUE(journal.Record(step));
    journal.Keep();
  }
  FolderContents Installed() {
    // "update\" is 7 characters; skipping it keeps backups and sources out of what counts as
    // installed.
    return ContentsOf(program, [](const std::wstring& path) { return path.compare(0, 7, L"update\\") == 0; });
  }

  TempFolder temp;
  std::wstring program = temp / L"Program Folder\\";
  std::wstring work = program + L"update\\";
  std::wstring journalFile = work + L"install.journal";
  std::set<std::wstring> sources;
};

// Add takes the source, the target relative to the program folder and the item name that
// FailedItem reports; map.dat needs three new folders, and readme.txt is left as it was.
TEST_F(InstallationTest, CommitReplacesFilesAndMakesNewFoldersAndFinishLeavesNoBackups) {
  Installation installation(program, work);
  installation.Add(Source(L"Albrix.ex_", "new program"), L"Albrix.exe", L"Albrix.ex_");
  installation.Add(Source(L"JT.dat", "new catalogue"), L"data\\JT.dat", L"JT.dat");
  installation.Add(Source(L"map.dat", "new map"), L"data\\maps\\world\\map.dat", L"map.dat");
  ASSERT_TRUE(installation.Commit());
  installation.Finish();
  // Made folders show as entries with no bytes, so missing folders would fail this comparison as
  // much as missing files.
  EXPECT_EQ(Installed(), (FolderContents{{L"Albrix.exe", "new program"},
                                         {L"data\\", ""},
                                         {L"data\\JT.dat", "new catalogue"},
                                         {L"data\\maps\\", ""},
                                         {L"data\\maps\\world\\", ""},
                                         {L"data\\maps\\world\\map.dat", "new map"},
                                         {L"readme.txt", "old notes"}}));
  // The sources are the caller's; nothing else is left in the working folder.
  EXPECT_EQ(ContentsOf(work),
            (FolderContents{{L"Albrix.ex_", "new program"}, {L"JT.dat", "new catalogue"}, {L"map.dat", "new map"}}));
}

TEST_F(InstallationTest, AFolderGoesInWithItsSubfoldersBelowItsTarget) {
  // AddFolder puts the staged tree below data; data's own JT.dat, absent from the stage, keeps its
  // old bytes.
  const std::wstring stage = work + L"stage\\";
  ASSERT_TRUE(CreateFolders(stage + L"pictures\\1990\\"));
  ASSERT_TRUE(WriteBytes(stage + L"BN.dat", "new BN"));
  ASSERT_TRUE(WriteBytes(stage + L"pictures\\1990\\a.jpg", "a picture"));
  Installation installation(program, work);
  installation.AddFolder(stage, L"data", L"set.pak");
  ASSERT_TRUE(installation.Commit());
  installation.Finish();
  const FolderContents installed = Installed();
  EXPECT_EQ(installed.at(L"data\\BN.dat"), "new BN");
  EXPECT_EQ(installed.at(L"data\\pictures\\1990\\a.jpg"), "a picture");
  EXPECT_EQ(installed.at(L"data\\JT.dat"), "old catalogue");
}

// Every way a step can fail, at the end of a list of steps that went well: everything is
// put back, the made folders and the backups are gone, and the failing item is named.
struct FailureRow {
  // what names the row, and its test; arrange breaks the setup after the items are added and
  // returns false if it could not.
  const char* what;
  bool (*arrange)(const std::wstring& program, const std::wstring& work);
};

class InstallationFailureTest : public InstallationTest, public ::testing::WithParamInterface<FailureRow> {};

// Three items go in first: a replacement, a new file in a new folder, and another replacement. The
// fourth, JT.dat, must fail, and all three must be undone. before is taken after arrange, so
// arrange's own files count as expected.
TEST_P(InstallationFailureTest, AFailingStepUndoesEveryStepBeforeIt) {
  Installation installation(program, work);
  installation.Add(Source(L"Albrix.ex_", "new program"), L"Albrix.exe", L"Albrix.ex_");
  installation.Add(Source(L"map.dat", "new map"), L"data\\maps\\map.dat", L"map.dat");
  installation.Add(Source(L"notes.txt", "new notes"), L"readme.txt", L"notes.txt");
  installation.Add(Source(L"JT.dat", "new catalogue"), L"data\\new\\JT.dat", L"JT.dat");
  ASSERT_TRUE(GetParam().arrange(program, work));
  const FolderContents before = Installed();
  EXPECT_FALSE(installation.Commit());
  EXPECT_EQ(installation.FailedItem(), L"JT.dat");
  EXPECT_EQ(Installed(), before);
  EXPECT_FALSE(Exists(work + L"backup"));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, InstallationFailureTest,
    ::testing::Values(
        FailureRow{"the new file is missing",
                   [](const std::wstring&, const std::wstring& work) {
                     // Removing the source after Add makes the failure come up only during Commit.
                     return DeleteFileW((work + L"JT.dat").c_str()) != FALSE;
                   }},
        FailureRow{"a file sits where the target's folder goes",
                   [](const std::wstring& program, const std::wstring&) {
                     // A file named new stands where data\new must be a folder.
                     return WriteBytes(program + L"data\\new", "not a folder");
                   }},
        FailureRow{"a folder sits where the target file goes",
                   [](const std::wstring& program, const std::wstring&) {
                     // The folder has a file inside, which must survive the failed step.
                     return CreateFolders(program + L"data\\new\\JT.dat\\") &&
                            WriteBytes(program + L"data\\new\\JT.dat\\kept.txt", "kept");
                   }}),
    [](const ::testing::TestParamInfo<FailureRow>& info) {
      // Test names allow only letters, digits and underscores, so "the new file is missing"
      // becomes "the_new_file_is_missing".
      std::string name;
      for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

TEST_F(InstallationTest, AFileOpenWithoutSharingFailsBeforeItIsReplacedAndGoesInOnceReleased) {
  const FolderContents before = Installed();
  Installation installation(program, work);
  installation.Add(Source(L"Albrix.ex_", "new program"), L"Albrix.exe", L"Albrix.ex_");
  installation.Add(Source(L"JT.dat", "new catalogue"), L"data\\JT.dat", L"JT.dat");
  {
    // Opened with no sharing, so the second item's replacement fails while Albrix.exe has already
    // been replaced and must be put back.
    Handle held(CreateFileW((program + L"data\\JT.dat").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    EXPECT_FALSE(installation.Commit());
    EXPECT_EQ(installation.FailedItem(), L"JT.dat");
  }
  EXPECT_EQ(Installed(), before);
  // The same Installation commits again once the handle closes at the end of the block above.
  ASSERT_TRUE(installation.Commit());
  installation.Finish();
  EXPECT_EQ(ReadBytes(program + L"data\\JT.dat"), "new catalogue");
  EXPECT_EQ(ReadBytes(program + L"Albrix.exe"), "new program");
}

TEST_F(InstallationTest, UndoAfterACommitPutsEverythingBack) {
  const FolderContents before = Installed();
  Installation installation(program, work);
  installation.Add(Source(L"JT.dat", "new catalogue"), L"data\\JT.dat", L"JT.dat");
  // maps does not exist yet, so Undo must also remove a folder it made.
  installation.Add(Source(L"map.dat", "new map"), L"maps\\map.dat", L"map.dat");
  ASSERT_TRUE(installation.Commit());
  ASSERT_NE(Installed(), before);
  installation.Undo();
  EXPECT_EQ(Installed(), before);
  EXPECT_FALSE(Exists(work + L"backup"));
}

TEST_F(InstallationTest, AnInstallationNeitherFinishedNorUndoneIsUndoneWhenItGoes) {
  const FolderContents before = Installed();
  {
    // Destroying the object without Finish or Undo puts everything back.
    Installation installation(program, work);
    installation.Add(Source(L"JT.dat", "new catalogue"), L"data\\JT.dat", L"JT.dat");
    ASSERT_TRUE(installation.Commit());
  }
  EXPECT_EQ(Installed(), before);
}

TEST_F(InstallationTest, TwoFilesForOnePlaceLeaveTheLastAndUndoBackToTheFirstOriginal) {
  const FolderContents before = Installed();
  Installation installation(program, work);
  installation.Add(Source(L"one.txt", "first"), L"readme.txt", L"one.txt");
  // Undo restores the original, not the first of the two new files.
  installation.Add(Source(L"two.txt", "second"), L"readme.txt", L"two.txt");
  ASSERT_TRUE(installation.Commit());
  EXPECT_EQ(ReadBytes(program + L"readme.txt"), "second");
  installation.Undo();
  EXPECT_EQ(Installed(), before);
}

TEST_F(InstallationTest, ABackupFolderLeftByAnEarlierRunIsNeitherUsedNorRemoved) {
  ASSERT_TRUE(CreateDirectoryW((work + L"backup").c_str(), nullptr));
  // A backup folder that already exists, with a file of its own, is left alone: its file keeps its
  // bytes after Finish.
  ASSERT_TRUE(WriteBytes(work + L"backup\\0", "kept"));
  Installation installation(program, work);
  installation.Add(Source(L"notes.txt", "new notes"), L"readme.txt", L"notes.txt");
  ASSERT_TRUE(installation.Commit());
  installation.Finish();
  EXPECT_EQ(ReadBytes(work + L"backup\\0"), "kept");
  EXPECT_EQ(ReadBytes(program + L"readme.txt"), "new notes");
}

TEST_F(InstallationTest, TwoFilesOfOneInstallationNeedingOnePlaceAsFileAndFolderFailBeforeAnythingIsTouched) {
  const FolderContents before = Installed();
  Installation installation(program, work);
  installation.Add(Source(L"notes.txt", "new notes"), L"readme.txt", L"notes.txt");
  installation.Add(Source(L"maps", "a file"), L"maps", L"maps");
  installation.Add(Source(L"map.dat", "new map"), L"maps\\map.dat", L"map.dat");
  EXPECT_FALSE(installation.Commit());
  EXPECT_EQ(installation.FailedItem(), L"map.dat");
  EXPECT_EQ(Installed(), before);
  EXPECT_FALSE(Exists(work + L"backup"));
}

TEST_F(InstallationTest, AnUndoThatCannotPutAFileBackKeepsItsOriginalAndTheNextStartPutsItBack) {
  const FolderContents before = Installed();
  {
    Installation installation(program, work);
    installation.Add(Source(L"JT.dat", "new catalogue"), L"data\\JT.dat", L"JT.dat");
    installation.Add(Source(L"notes.txt", "new notes"), L"readme.txt", L"notes.txt");
    installation.Add(Source(L"map.dat", "new map"), L"maps\\map.dat", L"map.dat");
    ASSERT_TRUE(installation.Commit());
    // Held with no sharing after Commit, so Undo cannot put JT.dat's original back.
    Handle held(CreateFileW((program + L"data\\JT.dat").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    EXPECT_FALSE(installation.Undo());
    // The other two items are undone: readme has its old notes and the made folder maps is gone,
    // while the old catalogue waits in the backup at the same relative path.
    EXPECT_EQ(installation.NotRestored(), std::vector<std::wstring>{L"data\\JT.dat"});
    EXPECT_EQ(installation.BackupFolder(), work + L"backup\\");
    EXPECT_EQ(ReadBytes(work + L"backup\\data\\JT.dat"), "old catalogue");
    EXPECT_EQ(ReadBytes(program + L"readme.txt"), "old notes");
    EXPECT_FALSE(Exists(program + L"maps"));
  }
  // Destruction does not retry, so the new file is still in place once the handle is gone.
  EXPECT_EQ(ReadBytes(program + L"data\\JT.dat"), "new catalogue");
  // No other installation starts over a file that waits to be put back.
  Installation other(program, work);
  other.Add(Source(L"notes.txt", "new notes"), L"readme.txt", L"notes.txt");
  // A journal that still waits to be followed blocks a new Commit before it changes readme.txt.
  EXPECT_FALSE(other.Commit());
  EXPECT_EQ(ReadBytes(program + L"readme.txt"), "old notes");

  Installation next(program, work);
  // Resume finishes the restore, empties the working folder and removes the journal, so a second
  // Resume finds Nothing.
  EXPECT_EQ(next.Resume(), Installation::Resumed::Restored);
  EXPECT_EQ(Installed(), before);
  EXPECT_EQ(LeftInWork(), FolderContents{});
  EXPECT_EQ(Installation(program, work).Resume(), Installation::Resumed::Nothing);
}

TEST_F(InstallationTest, ACompleteInstallationWhoseBackupsCouldNotGoHasThemRemovedAtTheNextStart) {
  Installation installation(program, work);
  installation.Add(Source(L"JT.dat", "new catalogue"), L"data\\JT.dat", L"JT.dat");
  ASSERT_TRUE(installation.Commit());
  {
    // Holding a backup open makes Finish unable to remove every backup, though the installation
    // itself is complete.
    Handle held(CreateFileW((work + L"backup\\data\\JT.dat").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                            nullptr));
    ASSERT_TRUE(held);
    installation.Finish();
  }
  ASSERT_NE(LeftInWork(), FolderContents{});
  // Resume keeps the new file and only clears what Finish left behind.
  EXPECT_EQ(Installation(program, work).Resume(), Installation::Resumed::Completed);
  EXPECT_EQ(ReadBytes(program + L"data\\JT.dat"), "new catalogue");
  EXPECT_EQ(LeftInWork(), FolderContents{});
}

TEST_F(InstallationTest, AJournalLineCutOffWhileItWasWrittenIsAStepThatNeverBegan) {
  // The journal names data\new.dat as a new file, and the file exists.
  WriteJournal({{false, L"data\\new.dat", {}}});
  ASSERT_TRUE(WriteBytes(program + L"data\\new.dat", "new data"));
  // The power went while the next step's line was written: its end never reached the disk.
  ASSERT_TRUE(WriteBytes(journalFile, ReadBytes(journalFile) + "file\tN\treadme.txt"));
  EXPECT_EQ(Installation(program, work).Resume(), Installation::Resumed::Restored);
  EXPECT_FALSE(Exists(program + L"data\\new.dat"));
  EXPECT_EQ(ReadBytes(program + L"readme.txt"), "old notes");
  EXPECT_FALSE(Exists(journalFile));
}

TEST_F(InstallationTest, AStartAfterAnUndoThatLeftANewFileInUseRemovesWhatIsLeftWithoutAWord) {
  const FolderContents before = Installed();
  // The journal lists two replaced files whose originals are already back; only the moved-aside
  // new program file remains under backup\removed.
  WriteJournal({{true, L"Albrix.exe", {}}, {true, L"readme.txt", {}}});
  // Every original is back; the new program file, in use when it was moved aside, is left.
  ASSERT_TRUE(CreateFolders(work + L"backup\\removed\\"));
  ASSERT_TRUE(WriteBytes(work + L"backup\\removed\\2", "new program"));
  // Resume clears the leftover and reports Nothing, since there was nothing to restore.
  EXPECT_EQ(Installation(program, work).Resume(), Installation::Resumed::Nothing);
  EXPECT_EQ(Installed(), before);
  EXPECT_EQ(LeftInWork(), FolderContents{});
}

TEST_F(InstallationTest, AFolderStandingWhereTheJournalNamesANewFileIsNeverRemoved) {
  WriteJournal({{false, L"notes.txt", {}}});
  // A folder with content stands where the journal expects a new file.
  ASSERT_TRUE(CreateFolders(program + L"notes.txt\\"));
  ASSERT_TRUE(WriteBytes(program + L"notes.txt\\kept.txt", "kept"));
  Installation installation(program, work);
  EXPECT_EQ(installation.Resume(), Installation::Resumed::NotRestored);
  // Resume leaves the folder, reports NotRestored and lists the path in NotRemoved.
  EXPECT_EQ(installation.NotRemoved(), std::vector<std::wstring>{L"notes.txt"});
  EXPECT_EQ(ReadBytes(program + L"notes.txt\\kept.txt"), "kept");
}

// A journal with a line that fails a check: nothing of it is followed, and it and every
// backup stay for whoever looks into it.
struct DamagedJournalRow {
  // what names the row and the test; line is appended to an otherwise good journal.
  const char* what;
  const char* line;
};

class DamagedJournalTest : public InstallationTest, public ::testing::WithParamInterface<DamagedJournalRow> {};

TEST_P(DamagedJournalTest, NothingOfItIsFollowedAndItAndEveryBackupStay) {
  WriteJournal({{true, L"readme.txt", {}}, {false, L"data\\new.dat", {}}});
  ASSERT_TRUE(CreateFolders(work + L"backup\\"));
  // The journal is built to match real files: readme's original in the backup with new notes in
  // its place, plus the new data file, so a Resume that followed it would change the program
  // folder.
  ASSERT_TRUE(MoveFileW((program + L"readme.txt").c_str(), (work + L"backup\\readme.txt").c_str()));
  ASSERT_TRUE(WriteBytes(program + L"readme.txt", "new notes"));
  ASSERT_TRUE(WriteBytes(program + L"data\\new.dat", "new data"));
  // The bad line ends with a newline, so unlike a cut-off line it is complete and must be checked.
  ASSERT_TRUE(WriteBytes(journalFile, ReadBytes(journalFile) + GetParam().line + "\n"));
  const FolderContents before = ContentsOf(program);
  // Damaged means nothing was followed; the whole program folder, the working folder included, is
  // unchanged.
  EXPECT_EQ(Installation(program, work).Resume(), Installation::Resumed::Damaged);
  EXPECT_EQ(ContentsOf(program), before);
}

// The rows cover targets escaping by .., by a drive or by a device name, a made folder or backup
// folder escaping, an unknown line kind and a step with no target.
INSTANTIATE_TEST_SUITE_P(
    Lines, DamagedJournalTest,
    ::testing::Values(DamagedJournalRow{"target leaving the folder", "file\tN\t..\\Albrix.exe"},
                      DamagedJournalRow{"target with a drive", "file\tN\tC:\\Albrix.exe"},
                      DamagedJournalRow{"target naming a device", "file\tN\tdata\\NUL"},
                      DamagedJournalRow{"made folder leaving the folder", "file\tN\tmaps\\a.dat\t..\\..\\"},
                      DamagedJournalRow{"backup folder leaving the folder", "backup\t..\\..\\"},
                      DamagedJournalRow{"line of no known kind", "move\tAlbrix.exe"},
                      DamagedJournalRow{"step without a target", "file\tR"}),
    [](const ::testing::TestParamInfo<DamagedJournalRow>& info) {
      std::string name;
      for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

TEST_F(InstallationTest, ATargetLeavingTheProgramFolderFailsAndWritesNothingOutside) {
  Installation installation(program, work);
  installation.Add(Source(L"notes.txt", "new notes"), L"readme.txt", L"notes.txt");
  // This target climbs out of the program folder.
  installation.Add(Source(L"x", "escaped"), L"..\\x", L"x");
  // The whole temporary folder is compared, so any file written outside the program folder would
  // show.
  const FolderContents outside = ContentsOf(temp.Path());
  EXPECT_FALSE(installation.Commit());
  EXPECT_EQ(installation.FailedItem(), L"x");
  EXPECT_EQ(ContentsOf(temp.Path()), outside);
}

struct PlaceRow {
  const wchar_t* target;
  bool inside;
};

class StaysInsideTest : public ::testing::TestWithParam<PlaceRow> {};

TEST_P(StaysInsideTest, OnlyRelativePathsWithoutParentStepsStayInside) {
  EXPECT_EQ(Installation::StaysInside(GetParam().target), GetParam().inside);
}

INSTANTIATE_TEST_SUITE_P(Targets, StaysInsideTest,
                         ::testing::Values(PlaceRow{L"", true}, PlaceRow{L"data\\JT.dat", true},
                                           PlaceRow{L"a..b\\c..d", true}, PlaceRow{L".\\x", true},
                                           PlaceRow{L"..", false}, PlaceRow{L"..\\x", false},
                                           PlaceRow{L"data\\..\\..\\x", false}, PlaceRow{L"data/../x", false},
                                           PlaceRow{L"\\x", false}, PlaceRow{L"/x", false},
                                           PlaceRow{L"\\\\server\\share\\x", false}, PlaceRow{L"C:\\x", false},
                                           PlaceRow{L"C:x", false}, PlaceRow{L"data\\..", false},
                                           PlaceRow{L"NUL", false}, PlaceRow{L"data\\com1.txt", false},
                                           PlaceRow{L"Aux\\x", false}, PlaceRow{L"console\\x", true},
                                           PlaceRow{L"a..b\\c..", false}));

}  // namespace
}  // namespace albrix::test

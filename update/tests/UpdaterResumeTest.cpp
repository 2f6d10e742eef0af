// An installation cut short (the updater stopped after its first replaced file, or after its
// last with the new versions, as a power cut would stop it) is put back by the updater's
// next start, byte for byte; a file that cannot be put back keeps its original in the backup
// folder, which the message names.
#include <gtest/gtest.h>

#include <string>

#include "UpdaterProgram.h"

namespace albrix::test {
namespace {

const wchar_t kRestored[] = L"上次升级没有完成，原来的文件已全部恢复。";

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
  void TearDown() override { SetEnvironmentVariableW(kStopVariable, nullptr); }

  // Runs the updater until the installation stops after this many files: the new catalogue
  // first, the new versions last.
  void InstallAndStopAfter(int files) {
    SetEnvironmentVariableW(kStopVariable, std::to_wstring(files).c_str());
    ASSERT_TRUE(run.StartUpdater());
    HWND frame = run.WaitForList();
    ASSERT_NE(frame, nullptr);
    run.PressStart(frame);
    ASSERT_TRUE(run.WaitUpdaterEnded());
    SetEnvironmentVariableW(kStopVariable, nullptr);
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

  static constexpr wchar_t kStopVariable[] = L"ALBRIX_INSTALL_STOP_AFTER";
  UpdaterProgram run;
  Installed before, afterBox;
};

class UpdaterResumeAfterTest : public UpdaterResumeTest, public ::testing::WithParamInterface<int> {};

TEST_P(UpdaterResumeAfterTest, TheNextStartPutsEveryFileAndTheVersionsBackAndThenOffersTheUpdateAgain) {
  InstallAndStopAfter(GetParam());
  ExpectRestoredAndOfferedAgain();
}

INSTANTIATE_TEST_SUITE_P(StoppedAfterFiles, UpdaterResumeAfterTest, ::testing::Values(1, 4));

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
    EXPECT_EQ(ReadBytes(backups + L"data\\JT.dat"), "old catalogue");
    EXPECT_EQ(ReadBytes(run.Folder() + L"readme.txt"), "old notes");
  }
  // Once the file is free the next start puts it back.
  ExpectRestoredAndOfferedAgain();
}

}  // namespace
}  // namespace albrix::test

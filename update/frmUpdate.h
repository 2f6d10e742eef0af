#pragma once
// The updater's one window. It checks that the update server can be reached, downloads the
// server's version file, lists the update files that lead from the installed versions to the
// newest (all ticked), downloads the ticked ones one after another with progress, and then
// installs them as one step: every file unpacked or staged first, the album closed when its
// own program file is among them, then all files put in place or none. On closing it
// restores or restarts the album and deletes the version file.
#include <memory>
#include <string>
#include <vector>

#include "DOSOutputs.h"
#include "DownloadFile.h"
#include "Form.h"
#include "ProgramFolder.h"
#include "WindowTimer.h"
#include "WorkFolder.h"

namespace albrix {

class ControlPart;
class Installation;

class frmUpdate : public Form {
 public:
  // `programFolder` (ending with "\") is the album's folder the updater works in.
  explicit frmUpdate(std::wstring programFolder = ProgramFolder());
  ~frmUpdate() override;

 protected:
  void OnLoad() override;
  void OnUnload() override;
  bool OnQueryUnload() override;

  // The events of the transfer object.
  virtual void mClsDownFile_DownloadComplate();
  virtual void mClsDownFile_DownloadFailed(const std::wstring& description, long number);
  virtual void mClsDownFile_DownloadCanceled();
  virtual void mClsDownFile_GetFileZise(long size);
  virtual void mClsDownFile_BytesReceived(long total);

  ControlPart& proCurPro() const;
  ControlPart& proTotal() const;
  ControlPart& lstFilelist() const;

 private:
  enum class Phase { VersionFile, UpdateFiles };

  void Timer1_Timer();
  void cmdStartDownload_Click();
  void cmdCancel_Click();
  // Asks whether to stop the running transfer; true when the user said so.
  bool ConfirmCancel();

  void ListUpdateFiles();
  void AddSection(const std::wstring& section);
  void DownloadNext(long nextIndex);
  void Download(const std::wstring& url, const std::wstring& file);
  // Installs the ticked files; whatever the installation throws, the window can close again.
  void Install();
  void InstallTicked();
  // Finishes what an installation cut short left behind; false when the window closes.
  bool ResumeInstallation();
  void RefuseVersionFile();
  // Unpacks or stages every ticked file into `installation`; false with the failing name.
  // `albumItem` names the album's program file among them, if it is there.
  bool Stage(Installation& installation, std::wstring& albumItem, std::wstring& failed);
  // A copy of the profile with the newest versions, ready to go in with the files.
  bool StageVersions(const std::wstring& file);
  // Where the files are unpacked or staged before they go in: "update\stage\".
  std::wstring StageFolder() const { return workFolder_ + workfolder::kStageFolder + L"\\"; }
  void InstallFailed(const std::wstring& name, const Installation& installation);
  // Deletes every file this run downloaded, and the staging folder.
  void RemoveDownloads();

  // The list's ticked items, in list order.
  std::vector<long> TickedItems() const;
  std::wstring ItemName(long index) const;
  long ItemSize(long index) const;

  std::wstring programFolder_;
  std::wstring workFolder_;   // "update\"
  std::wstring profile_;      // "info.dat"
  std::wstring versionFile_;  // "update.dat"
  WindowTimer Timer1;
  std::unique_ptr<DownloadFile> mClsDownFile;
  std::unique_ptr<DOSOutputs> mClsCallCommandline;
  Phase phase_ = Phase::VersionFile;
  long nextIndex_ = 0;
  long expectedSize_ = 0;        // of the running transfer, 0 when its line gives none
  std::wstring currentFile_;     // the running transfer's local file
  std::wstring currentName_;
  std::vector<std::wstring> downloaded_;
  bool madeWorkFolder_ = false;  // "update\" was not there before this run
  bool transferring_ = false;
  bool installing_ = false;
};

}  // namespace albrix

#include "frmUpdate.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>

#include "AlbumWindow.h"
#include "ControlPart.h"
#include "Deployment.h"
#include "FileTree.h"
#include "Installation.h"
#include "Label.h"
#include "MessageLoop.h"
#include "MsgBox.h"
#include "PProfile.h"
#include "PlatformError.h"
#include "UpdateSupport.h"
#include "VersionBlock.h"
#include "VersionFile.h"

namespace albrix {

namespace {

const wchar_t kTitle[] = L"DalvoStamvo在线升级";
constexpr UINT kStartDelay = 1000;  // milliseconds from showing to the connection check

std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

bool EndsWith(const std::wstring& text, const std::wstring& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The files an undo could not put back, and where their originals wait; the new files it
// could not remove.
std::wstring NotRestoredText(const Installation& installation) {
  std::wstring text;
  if (!installation.NotRestored().empty()) {
    text += L"以下文件未能恢复：\r\n";
    for (const std::wstring& target : installation.NotRestored()) text += L"    " + target + L"\r\n";
    text += L"它们原来的文件保存在文件夹 " + installation.BackupFolder() + L" 中的同一位置。";
  }
  if (!installation.NotRemoved().empty()) {
    text += L"以下新文件未能删除：\r\n";
    for (const std::wstring& target : installation.NotRemoved()) text += L"    " + target + L"\r\n";
  }
  return text + L"请关闭正在使用这些文件的程序，然后再次运行升级程序。";
}

long FileSize(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) || data.nFileSizeHigh != 0) return -1;
  return static_cast<long>(data.nFileSizeLow);
}

}  // namespace

frmUpdate::frmUpdate(std::wstring programFolder)
    : Form(L"frmUpdate"),
      programFolder_(std::move(programFolder)),
      workFolder_(programFolder_ + workfolder::kWorkFolder + L"\\"),
      profile_(programFolder_ + L"info.dat"),
      versionFile_(programFolder_ + L"update.dat"),
      Timer1([this] { Timer1_Timer(); }, kStartDelay) {
  SetMainForm();
  On(L"cmdStartDownload", L"Click", [this](PartEvent&) { cmdStartDownload_Click(); });
  On(L"cmdCancel", L"Click", [this](PartEvent&) { cmdCancel_Click(); });
}

frmUpdate::~frmUpdate() = default;

ControlPart& frmUpdate::proCurPro() const { return Get<ControlPart>(L"proCurPro"); }
ControlPart& frmUpdate::proTotal() const { return Get<ControlPart>(L"proTotal"); }
ControlPart& frmUpdate::lstFilelist() const { return Get<ControlPart>(L"lstFilelist"); }

void frmUpdate::OnLoad() {
  ShowWindow(Window(), SW_SHOWNORMAL);
  UpdateWindow(Window());
  PumpPending();
  if (!Loaded() || !ResumeInstallation()) return;
  Get<Label>(L"labProVer", 0).SetCaption(ReadIniString(L"UPDATE", L"ProVer", profile_));
  Get<Label>(L"labDatVer", 0).SetCaption(ReadIniString(L"UPDATE", L"DatVer", profile_));
  proCurPro().PutLong(L"Max", WholeNumber(ReadIniString(L"UPDATE", L"ServerInfoSize", profile_)));
  Timer1.SetEnabled(true);
}

bool frmUpdate::ResumeInstallation() {
  const AlbumWindow album(programFolder_, profile_);
  const std::wstring albumRecord = ReadIniString(L"PROGRAME", L"hWnd", profile_);
  Installation installation(programFolder_, workFolder_);
  // The album may run a program file or library that goes back: it closes first, as for an
  // installation.
  const Installation::Resumed resumed = installation.Resume([&] { album.Close(); });
  // A profile put back names the album window of the stopped run, not the one that runs.
  if (ReadIniString(L"PROGRAME", L"hWnd", profile_) != albumRecord)
    WriteIniString(L"PROGRAME", L"hWnd", albumRecord, profile_);
  // What a stopped run unpacked or staged is of no use to anyone now.
  RemoveTreePatiently(StageFolder());
  if (resumed == Installation::Resumed::Nothing) return true;
  if (resumed == Installation::Resumed::Damaged) {
    // Nothing is followed, and nothing may start over it.
    MsgBox(L"上次升级没有完成，但它的记录文件 " + installation.JournalFile() +
               L" 有误，无法恢复原来的文件。原来的文件仍保存在文件夹 " + workFolder_ + L" 中，请不要删除。",
           MB_ICONWARNING, kTitle);
    Unload();
    return false;
  }
  if (resumed == Installation::Resumed::Restored) {
    MsgBox(L"上次升级没有完成，原来的文件已全部恢复。", MB_ICONINFORMATION, kTitle);
    return true;
  }
  if (resumed == Installation::Resumed::Completed) {
    MsgBox(L"上次升级已经完成，剩余的备份文件已删除。", MB_ICONINFORMATION, kTitle);
    return true;
  }
  // No new installation may start over files that still wait to be put back.
  MsgBox(L"上次升级没有完成。" + NotRestoredText(installation), MB_ICONWARNING, kTitle);
  Unload();
  return false;
}

void frmUpdate::Timer1_Timer() {
  Timer1.SetEnabled(false);
  mClsDownFile = std::make_unique<DownloadFile>();
  mClsDownFile->DownloadComplate = [this] { mClsDownFile_DownloadComplate(); };
  mClsDownFile->DownloadFailed = [this](const std::wstring& description, long number) {
    mClsDownFile_DownloadFailed(description, number);
  };
  mClsDownFile->DownloadCanceled = [this] { mClsDownFile_DownloadCanceled(); };
  mClsDownFile->GetFileZise = [this](long size) { mClsDownFile_GetFileZise(size); };
  mClsDownFile->BytesReceived = [this](long total) { mClsDownFile_BytesReceived(total); };
  proCurPro().PutText(L"BarText", L"正在连接服务器......");
  if (mClsDownFile->CheckinternetConnection()) {
    proCurPro().PutText(L"BarText", L"下载版本信息文件");
    phase_ = Phase::VersionFile;
    expectedSize_ = 0;
    Download(deployment::WebAddress(deployment::kUpdateFolder, deployment::kVersionFile), versionFile_);
    return;
  }
  if (MsgBox(L"无法连接到服务器！", MB_RETRYCANCEL | MB_ICONWARNING, kTitle) == IDRETRY) {
    Timer1.SetEnabled(true);
  } else {
    Unload();
  }
}

void frmUpdate::Download(const std::wstring& url, const std::wstring& file) {
  currentFile_ = file;
  transferring_ = true;
  try {
    mClsDownFile->Download(url, file);
  } catch (const PlatformError& error) {
    // The local file could not be written: a failed transfer like any other.
    mClsDownFile_DownloadFailed(error.Description(), static_cast<long>(error.Number()));
  }
}

void frmUpdate::mClsDownFile_DownloadComplate() {
  transferring_ = false;
  if (phase_ == Phase::VersionFile) {
    proCurPro().PutLong(L"Value", proCurPro().GetLong(L"Max"));
    ListUpdateFiles();
    return;
  }
  // A file shorter or longer than its line says is no whole file.
  if (expectedSize_ > 0 && FileSize(currentFile_) != expectedSize_) {
    mClsDownFile_DownloadFailed(L"下载 " + currentName_ + L" 失败！", DownloadFile::kFailedNumber);
    return;
  }
  proTotal().PutLong(L"Value", proTotal().GetLong(L"Value") + 1);
  DownloadNext(nextIndex_);
}

void frmUpdate::ListUpdateFiles() {
  const VersionFile version(versionFile_);
  const std::wstring newestProgram = version.NewestProgramVersion(), newestData = version.NewestDataVersion();
  // Without the newest versions nothing could be recorded after the installation.
  if (newestProgram.empty() || newestData.empty()) return RefuseVersionFile();
  Get<Label>(L"labProVer", 1).SetCaption(newestProgram);
  Get<Label>(L"labDatVer", 1).SetCaption(newestData);
  const std::wstring installedProgram = Get<Label>(L"labProVer", 0).Caption();
  const std::wstring installedData = Get<Label>(L"labDatVer", 0).Caption();
  if (!SameVersion(newestProgram, installedProgram)) AddSection(L"Pro" + installedProgram);
  if (!SameVersion(newestData, installedData)) AddSection(L"Data" + installedData);
  const long count = lstFilelist().GetLong(L"ListCount");
  std::vector<std::wstring> keys;
  for (long i = 0; i < count; ++i) keys.push_back(lstFilelist().GetText(L"List", {LongArg(i)}));
  if (!version.KeepsInside(keys)) return RefuseVersionFile();
  if (count == 0) {
    MsgBox(L"您安装的已是最新版本，无需升级！", MB_ICONINFORMATION, kTitle);
    Unload();
    return;
  }
  lstFilelist().PutBool(L"Selected", true, {LongArg(-1)});
  Part& frame = Require(L"fraListFrame");
  frame.ZOrder(0);
  frame.SetVisible(true);
}

// Nothing has been fetched yet, and nothing will be.
void frmUpdate::RefuseVersionFile() {
  MsgBox(L"版本信息文件有误，无法升级！", MB_ICONWARNING, kTitle);
  Unload();
}

void frmUpdate::AddSection(const std::wstring& section) {
  for (const OfferedFile& file : VersionFile(versionFile_).Offered(section)) {
    VARIANT text;
    V_VT(&text) = VT_BSTR;
    V_BSTR(&text) = SysAllocStringLen(file.key.data(), static_cast<UINT>(file.key.size()));
    lstFilelist().Call(L"AddItem", {text});
    VariantClear(&text);
    lstFilelist().PutLong(L"ItemData", file.size, {LongArg(lstFilelist().GetLong(L"NewIndex"))});
  }
}

void frmUpdate::cmdStartDownload_Click() {
  Require(L"fraListFrame").SetVisible(false);
  proTotal().PutLong(L"Max", lstFilelist().GetLong(L"SelCount"));
  phase_ = Phase::UpdateFiles;
  std::vector<std::wstring> made;
  CreateFolders(workFolder_, &made);
  madeWorkFolder_ = madeWorkFolder_ || !made.empty();
  DownloadNext(nextIndex_);
}

void frmUpdate::DownloadNext(long nextIndex) {
  const long count = lstFilelist().GetLong(L"ListCount");
  for (long i = nextIndex; i < count; ++i) {
    if (!lstFilelist().GetBool(L"Selected", {LongArg(i)})) continue;
    currentName_ = ItemName(i);
    expectedSize_ = ItemSize(i);
    proCurPro().PutLong(L"Max", expectedSize_);
    proCurPro().PutText(L"BarText", currentName_ + L"(#V#/#M#)");
    nextIndex_ = i + 1;
    const std::wstring file = workFolder_ + currentName_;
    downloaded_.push_back(file);
    Download(deployment::WebAddress(deployment::kUpdateFolder, currentName_), file);
    return;
  }
  Install();
}

void frmUpdate::mClsDownFile_GetFileZise(long size) {
  proCurPro().PutLong(L"Value", 0);
  if (size != 0) proCurPro().PutLong(L"Max", size);
}

void frmUpdate::mClsDownFile_BytesReceived(long total) { proCurPro().PutLong(L"Value", total); }

void frmUpdate::mClsDownFile_DownloadFailed(const std::wstring& description, long number) {
  transferring_ = false;
  RemoveDownloads();
  MsgBox(std::to_wstring(number) + L": " + description, MB_OK, kTitle);
}

void frmUpdate::mClsDownFile_DownloadCanceled() {
  transferring_ = false;
  RemoveDownloads();
  Unload();
}

bool frmUpdate::ConfirmCancel() {
  return MsgBox(L"真的要取消升级过程?", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
                VersionBlock::OfProgram().productName) == IDYES;
}

// The button does what closing the window does.
void frmUpdate::cmdCancel_Click() {
  if (OnQueryUnload()) Unload();
}

// Nothing stops an installation; a running transfer asks first, and a Yes stops it after its
// current block (it waits while the question is open), its end then closing the window.
bool frmUpdate::OnQueryUnload() {
  if (installing_) return false;
  if (!transferring_) return true;
  if (ConfirmCancel() && transferring_) mClsDownFile->CancelDownload();
  return false;
}

std::vector<long> frmUpdate::TickedItems() const {
  std::vector<long> ticked;
  const long count = lstFilelist().GetLong(L"ListCount");
  for (long i = 0; i < count; ++i)
    if (lstFilelist().GetBool(L"Selected", {LongArg(i)})) ticked.push_back(i);
  return ticked;
}

std::wstring frmUpdate::ItemName(long index) const {
  return FileNameOfKey(lstFilelist().GetText(L"List", {LongArg(index)}));
}

long frmUpdate::ItemSize(long index) const { return lstFilelist().GetLong(L"ItemData", {LongArg(index)}); }

void frmUpdate::Install() {
  installing_ = true;
  try {
    InstallTicked();
  } catch (...) {
    // The installation has undone itself on the way out; the window can close again.
    installing_ = false;
    RemoveDownloads();
    throw;
  }
}

void frmUpdate::InstallTicked() {
  proCurPro().PutText(L"BarText", L"更新文件 #%#");
  proCurPro().PutLong(L"Value", 0);
  proCurPro().PutLong(L"Max", proTotal().GetLong(L"Max"));
  Installation installation(programFolder_, workFolder_);
  std::wstring albumItem, failed;
  if (!Stage(installation, albumItem, failed)) return InstallFailed(failed, installation);
  // The album's program file cannot be replaced while the album runs.
  if (!albumItem.empty() && !AlbumWindow(programFolder_, profile_).Close()) return InstallFailed(albumItem, installation);
  // The new versions go in with the files, as one of them: an installation cut short and
  // put back at the next start records the versions it put back.
  const std::wstring versions = StageFolder() + L"info.dat";
  if (!StageVersions(versions)) return InstallFailed(L"info.dat", installation);
  installation.Add(versions, L"info.dat", L"info.dat");
  if (!installation.Commit()) return InstallFailed(installation.FailedItem(), installation);
  if (!installation.Finish()) {
    RemoveDownloads();
    installing_ = false;
    MsgBox(L"新的文件都已就位，但无法记下升级已经完成（磁盘可能已满）。原来的文件保存在文件夹 " +
               installation.BackupFolder() + L" 中，下次运行升级程序时将把它们全部恢复。",
           MB_ICONWARNING, kTitle);
    Unload();
    return;
  }
  // The new updater stays: the album puts it in place at its next start.
  downloaded_.erase(std::remove_if(downloaded_.begin(), downloaded_.end(),
                                   [](const std::wstring& file) { return EndsWith(Lower(file), L"\\update.ex_"); }),
                    downloaded_.end());
  RemoveDownloads();
  installing_ = false;
  MsgBox(L"已成功升级至最新版本！", MB_ICONINFORMATION, kTitle);
  Unload();
}

bool frmUpdate::Stage(Installation& installation, std::wstring& albumItem, std::wstring& failed) {
  const VersionFile version(versionFile_);
  const std::wstring stageRoot = StageFolder();
  RemoveTreePatiently(stageRoot);
  auto& tool = mClsCallCommandline;
  tool = std::make_unique<DOSOutputs>();
  int staged = 0;
  for (long item : TickedItems()) {
    const std::wstring name = ItemName(item), lower = Lower(name);
    const std::wstring source = workFolder_ + name;
    std::wstring folder = version.TargetFolder(name);
    if (!folder.empty()) folder = AddBackslash(folder);
    failed = name;
    if (lower == L"update.ex_") {
      // Nothing: it stays in "update\" for the album to put in place.
    } else if (EndsWith(lower, L".pak")) {
      const std::wstring stage = stageRoot + std::to_wstring(++staged);
      tool->ExecuteCommand(L"unpack x -o+ \"" + source + L"\" \"" + stage + L"\"");
      if (tool->ExitCode() != 0) return false;
      installation.AddFolder(stage + L"\\", folder, name);
    } else if (lower == L"albrix.ex_") {
      albumItem = name;
      installation.Add(source, folder + AlbumWindow(programFolder_, profile_).ExeName() + L".exe", name);
    } else {
      installation.Add(source, folder + name, name);
    }
    proCurPro().PutLong(L"Value", proCurPro().GetLong(L"Value") + 1);
  }
  return true;
}

bool frmUpdate::StageVersions(const std::wstring& file) {
  if (!CreateFolders(StageFolder())) return false;
  // Everything else the profile holds stays as it is; a missing profile starts empty.
  if (!CopyFileW(profile_.c_str(), file.c_str(), FALSE) && Exists(profile_)) return false;
  SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
  const std::wstring newProgram = Get<Label>(L"labProVer", 1).Caption();
  const std::wstring newData = Get<Label>(L"labDatVer", 1).Caption();
  WriteIniString(L"UPDATE", L"ProVer", newProgram, file);
  WriteIniString(L"UPDATE", L"DatVer", newData, file);
  return ReadIniString(L"UPDATE", L"ProVer", file) == newProgram && ReadIniString(L"UPDATE", L"DatVer", file) == newData;
}

void frmUpdate::InstallFailed(const std::wstring& name, const Installation& installation) {
  RemoveDownloads();
  installing_ = false;
  if (installation.NotRestored().empty() && installation.NotRemoved().empty()) {
    MsgBox(L"无法安装 " + name + L"！升级已取消，程序未作任何更改。", MB_ICONWARNING, kTitle);
  } else {
    MsgBox(L"无法安装 " + name + L"！升级已取消，但" + NotRestoredText(installation), MB_ICONWARNING, kTitle);
  }
  Unload();
}

void frmUpdate::RemoveDownloads() {
  for (const std::wstring& file : downloaded_) DeleteFileW(file.c_str());
  downloaded_.clear();
  RemoveTreePatiently(StageFolder());
}

void frmUpdate::OnUnload() {
  Timer1.SetEnabled(false);
  AlbumWindow(programFolder_, profile_).RestoreOrStart();
  DeleteFileW(versionFile_.c_str());
  // The run leaves the program folder as it found it: the working folder it made goes too,
  // unless something stays in it (the new updater, a journal kept for the next start).
  if (madeWorkFolder_) RemoveDirectoryW(workFolder_.c_str());
}

}  // namespace albrix

/*
 * Builds the start window and routes its buttons. OnLoad sets the profile path first, because
 * RecordInProfile writes to it, and then runs the screen check, the updater copy, the profile
 * record and the tooltip arming, in that order. Each other window is a local form shown modally,
 * so it is destroyed as soon as its ShowModal returns. OnResize re-anchors four parts to the new
 * inner size.
 */
#include "frmMain.h"

#include "AppTitle.h"
#include "ControlPart.h"
#include "HomePage.h"
#include "MsgBox.h"
#include "PProfile.h"
#include "PictureHelpers.h"
#include "ProgramFolder.h"
#include "StartProgram.h"
#include "frmAbout.h"
#include "frmData.h"
#include "frmInformation.h"
#include "frmOnline.h"

namespace albrix {

namespace {

constexpr long kMinimumWidthTwips = 12000;  // 800 pixels at 15 twips per pixel
constexpr long kMinimumHeightTwips = 9000;  // 600 pixels

// Screen size in twips, as pixels × 1440 ÷ pixels per inch. For example, 800 pixels at 96 dpi
// gives 800 × 1440 / 96 = 12000. MulDiv rounds the result instead of truncating it.
long ScreenTwips(int metric, int logPixels) {
  HDC screen = GetDC(nullptr);
  long twips = MulDiv(GetSystemMetrics(metric), 1440, GetDeviceCaps(screen, logPixels));
  ReleaseDC(nullptr, screen);
  return twips;
}

}  // namespace

frmMain::frmMain() : Form(L"frmMain") {
  SetMainForm();
  On(L"cmdMain", L"Click", [this](PartEvent& e) { cmdMain_Click(e.part.Index()); });
  On(L"cmdTitelBtn", L"Click", [this](PartEvent& e) { cmdTitelBtn_Click(e.part.Index()); });
  On(L"cmdWebLabel", L"Click", [this](PartEvent&) { cmdWebLabel_Click(); });
}

void frmMain::OnLoad() {
  profile_ = ProgramFolder() + L"info.dat";
  CheckScreen();
  InstallNewUpdater();
  RecordInProfile();
  ArmTooltips();
}

void frmMain::CheckScreen() {
  // A notice only. Either side at or below its minimum shows the message, and loading goes on
  // afterwards.
  if (ScreenTwips(SM_CXSCREEN, LOGPIXELSX) <= kMinimumWidthTwips ||
      ScreenTwips(SM_CYSCREEN, LOGPIXELSY) <= kMinimumHeightTwips)
    MsgBox(L"本程序运行时要求屏幕分辨率最小为800*600，最佳分辨率为1024*768或以上，否则会影响浏览效果！",
           MB_ICONINFORMATION, GetAppTitle());
}

// The ".ex_" stays, so the copy repeats at every start; a copy that fails (the updater
// still closing) is simply made at the next start.
void frmMain::InstallNewUpdater() {
  std::wstring waiting = ProgramFolder() + L"update\\update.ex_";
  // With no waiting file there is nothing to install.
  if (GetFileAttributesW(waiting.c_str()) == INVALID_FILE_ATTRIBUTES) return;
  // FALSE lets the copy overwrite an existing update.exe.
  CopyFileW(waiting.c_str(), (ProgramFolder() + L"update.exe").c_str(), FALSE);
}

void frmMain::RecordInProfile() {
  // The window handle is written as a decimal number under the "PROGRAME" section.
  WriteIniString(L"PROGRAME", L"hWnd", std::to_wstring(reinterpret_cast<UINT_PTR>(Window())), profile_);
  WriteIniString(L"PROGRAME", L"ExeName", ProgramName(), profile_);
}

// The thread id goes to the tooltip control by reference, as VT_I4|VT_BYREF pointing at a local.
// The local stays alive for the whole call.
void frmMain::ArmTooltips() {
  long thread = static_cast<long>(GetCurrentThreadId());
  VARIANT arg;
  V_VT(&arg) = VT_I4 | VT_BYREF;
  V_I4REF(&arg) = &thread;
  VARIANT answer;
  VariantInit(&answer);
  Get<ControlPart>(L"vmTooltip1").Call(L"SetTooltip", {arg}, &answer);  // the answer is not used
  // This frees whatever the control returned, even though it goes unread.
  VariantClear(&answer);
}

// The background stays centred, the link stays 3 from the bottom-right corner, the strip's top
// stays 33 above the bottom edge and the title buttons stay 5 from the right edge.
void frmMain::OnResize() {
  long w = ScaleWidth(), h = ScaleHeight();
  Part& back = Require(L"pbxMainBack");
  back.Move(Centred(w, back.Width()), Centred(h, back.Height()), back.Width(), back.Height());
  Part& link = Require(L"cmdWebLabel");
  link.Move(w - link.Width() - 3, h - link.Height() - 3, link.Width(), link.Height());
  Part& strip = Require(L"imgCopying");
  strip.SetTop(h - 30 - 3);
  Part& titles = Require(L"fraTitelFrame");
  titles.SetLeft(w - titles.Width() - 5);
}

void frmMain::cmdMain_Click(int index) {
  switch (index) {
    case 0:
      // Takes the tooltips off, undoing ArmTooltips, before the window unloads and the program
      // ends.
      Get<ControlPart>(L"vmTooltip1").Call(L"UnTooltips", {});
      Unload();
      break;
    case 1: {
      frmData catalogue;
      catalogue.ShowModal();
      break;
    }
    case 2:
      ShowOnlinePage(L"price");
      break;
    case 3:
      ShowOnlinePage(L"infomation");
      break;
    case 4:
      // Minimized first. StartUpdater only restores the window when the start fails.
      Minimize();
      StartUpdater();
      break;
    case 5: {
      frmInformation knowledge;
      knowledge.ShowModal();
      break;
    }
    default:
      break;
  }
}

void frmMain::ShowOnlinePage(const std::wstring& name) {
  frmOnline online;
  online.SetShowName(name);
  online.ShowModal();
}

void frmMain::StartUpdater() {
  std::wstring updater = ProgramFolder() + L"update.exe";
  // The path is quoted so that spaces in the program folder keep it one argument. A result of 0
  // means the program started.
  DWORD error = StartProgram(L"\"" + updater + L"\"", SW_SHOWNORMAL);
  if (error == 0) return;
  ShowWindow(Window(), SW_RESTORE);
  MsgBox(L"无法启动升级程序 " + updater, MB_ICONEXCLAMATION, GetAppTitle());
}

void frmMain::cmdTitelBtn_Click(int index) {
  switch (index) {
    case 0:
      Minimize();
      break;
    case 1:  // the F1 key, which the runtime answers with the program's help file
      // Sent to the focused window, or to the main window when nothing has the focus.
      PostMessageW(GetFocus() ? GetFocus() : Window(), WM_KEYDOWN, VK_F1, 0);
      break;
    case 2: {
      frmAbout about;
      about.ShowModal();
      break;
    }
    default:
      break;
  }
}

// Opens the home page through explorer.exe, with its window minimized.
void frmMain::cmdWebLabel_Click() { StartProgram(L"explorer.exe " + HomePage(), SW_SHOWMINIMIZED); }

}  // namespace albrix

#pragma once
// The album's start window and hub: checks the screen, installs a waiting new updater,
// records itself in "info.dat" for the updater, arms the thread's tooltips and offers the
// main functions. Unloading it ends the program.
#include <string>

#include "Form.h"

namespace albrix {

class frmMain : public Form {
 public:
  frmMain();

 protected:
  void OnLoad() override;
  void OnResize() override;

 private:
  void CheckScreen();
  void InstallNewUpdater();
  void RecordInProfile();
  void ArmTooltips();
  void cmdMain_Click(int index);
  void cmdTitelBtn_Click(int index);
  void cmdWebLabel_Click();
  void StartUpdater();
  // The online pages, `name` choosing the index, shown modally.
  void ShowOnlinePage(const std::wstring& name);

  std::wstring profile_;
};

}  // namespace albrix

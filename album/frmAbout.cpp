#include "frmAbout.h"

#include "Label.h"
#include "PProfile.h"
#include "ProgramFolder.h"
#include "VersionBlock.h"

namespace albrix {

frmAbout::frmAbout(std::wstring profile) : Form(L"frmAbout"), profile_(std::move(profile)) {
  On(L"cmdClose", L"Click", [this](PartEvent&) { Unload(); });
}

frmAbout::frmAbout() : frmAbout(ProgramFolder() + L"info.dat") {}

void frmAbout::OnLoad() {
  VersionBlock version = VersionBlock::OfProgram();
  std::wstring mainVersion = std::to_wstring(version.major) + L"." + std::to_wstring(version.minor);
  Label& large0 = Get<Label>(L"labMainVer", 0);
  large0.SetCaption(mainVersion);
  Get<Label>(L"labMainVer", 1).SetCaption(mainVersion);
  Label& program = Get<Label>(L"labCaption", 0);
  // Reads back labMainVer 0 just set, so version 3.2 revision 7 appends "3.2.7".
  program.SetCaption(program.Caption() + large0.Caption() + L"." + std::to_wstring(version.revision));
  Label& data = Get<Label>(L"labCaption", 1);
  data.SetCaption(data.Caption() + ReadIniString(L"UPDATE", L"DatVer", profile_));
  Label& legal = Get<Label>(L"labCaption", 2);
  legal.SetCaption(legal.Caption() + version.legalCopyright);
}

}  // namespace albrix

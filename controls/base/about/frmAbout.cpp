#include "frmAbout.h"

#include "AboutForm.h"

namespace albrix::frmAbout {

namespace {
constexpr char kReportAddress[] = "http://www.korrin.example/bugreport.htm";
}  // namespace

void Show(HINSTANCE library, HWND owner) { AboutForm::Show(library, owner); }

std::string ReportCommand() { return std::string("explorer.exe ") + kReportAddress; }

}  // namespace albrix::frmAbout

/*
 * Entry points of the About box: Show hands over to AboutForm, ShowForControl runs it inside
 * Guarded for a control's method, and ReportCommand builds an explorer.exe command line for the
 * report address.
 */
#include "frmAbout.h"

#include "AboutForm.h"
#include "ComGuard.h"
#include "Module.h"

namespace albrix::frmAbout {

namespace {
constexpr char kReportAddress[] = "http://www.korrin.example/bugreport.htm";
}  // namespace

void Show(HINSTANCE library, HWND owner) { AboutForm::Show(library, owner); }

HRESULT ShowForControl(HWND controlWindow) {
  return Guarded([&]() -> HRESULT {
    Show(Module::Instance(), controlWindow);
    return S_OK;
  });
}

std::string ReportCommand() { return std::string("explorer.exe ") + kReportAddress; }

}  // namespace albrix::frmAbout

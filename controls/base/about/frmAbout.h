#pragma once
// The About box every control library carries: two caption buttons drawn as symbol-font
// glyphs (report a problem, close) and a text area in which the About text scrolls upward
// without end in a vertical gradient. A click on the text area pauses and resumes the
// scrolling; Esc and the close button close the box.
#include <windows.h>

#include <string>

namespace albrix::frmAbout {

// The windows and the scrolling timer, for those who drive the box by its windows: the form
// (of class kFormClass) holds the text area pbxDoc (child kDocId) and the caption buttons
// lblCaptionButton(0) and (1) (children kCaptionButtonId and the next); timScroll is the
// form's timer kScrollTimer.
constexpr wchar_t kFormClass[] = L"Velmo.frmAbout";
constexpr int kDocId = 100;
constexpr int kCaptionButtonId = 200;
constexpr UINT_PTR kScrollTimer = 1;
constexpr UINT kScrollInterval = 50;

// Shows the About box of the library modally over the top-level window of owner (which may
// be nullptr) and returns when it has closed.
void Show(HINSTANCE library, HWND owner);

// A control's ShowAboutBox: the box of the library the control lives in, over the control's
// window.
HRESULT ShowForControl(HWND controlWindow);

// The control maker's web address; the report page lies beside it.
constexpr wchar_t kMakerAddress[] = L"http://www.korrin.example/";

// The command line that opens the maker's problem-report page.
std::string ReportCommand();

}  // namespace albrix::frmAbout

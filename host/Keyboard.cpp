/*
 * Routes key messages of forms before dispatch, in this order: the control owning the focused
 * window, F1 for help, Tab and Shift+Tab between parts, Enter for the default button, then Alt
 * combinations as mnemonics.
 */
#include "Keyboard.h"

#include "AnsiText.h"
#include "ControlPart.h"
#include "Form.h"
#include "ProgramFolder.h"

namespace albrix {

namespace {

bool MnemonicOfForm(Form& form, MSG& msg) {
  for (const auto& part : form.Parts())
    if (auto* control = dynamic_cast<ControlPart*>(part.get()); control && control->TryMnemonic(msg)) return true;
  return false;
}

bool DefaultButtonOfForm(Form& form, MSG& msg) {
  for (const auto& part : form.Parts())
    if (auto* control = dynamic_cast<ControlPart*>(part.get()); control && control->IsDefault())
      return control->TakeDefaultKey(msg);
  return false;
}

}  // namespace

void OpenHelpFile(HWND owner) {
  std::wstring file = ProgramFolder() + L"Help.chm";
  if (GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES) return;
  HMODULE help = LoadLibraryW(L"hhctrl.ocx");  // stays loaded: the help window lives on
  if (!help) return;
  using HtmlHelpProc = HWND(WINAPI*)(HWND, LPCSTR, UINT, DWORD_PTR);
  // The entry point is looked up at run time; being the ANSI one, it takes the file name in the
  // system code page.
  auto htmlHelp = reinterpret_cast<HtmlHelpProc>(reinterpret_cast<void*>(GetProcAddress(help, "HtmlHelpA")));
  if (htmlHelp) htmlHelp(owner, ToAnsi(file).c_str(), 0 /* HH_DISPLAY_TOPIC */, 0);
}

bool TranslateKeyboard(MSG& msg) {
  if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) return false;
  Form* form = Form::FromWindow(msg.hwnd);
  if (!form) return false;
  if (auto* control = dynamic_cast<ControlPart*>(PartFromWindow(msg.hwnd)); control && control->TranslateKey(msg))
    return true;
  bool ctrl = GetKeyState(VK_CONTROL) < 0, alt = GetKeyState(VK_MENU) < 0;
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_F1) {
    OpenHelpFile(form->Window());
    return true;
  }
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB && !ctrl && !alt) {
    form->TabNext(GetKeyState(VK_SHIFT) < 0);
    return true;
  }
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN && !ctrl && !alt) return DefaultButtonOfForm(*form, msg);
  // Alt alone (VK_MENU) is left to the system, while Alt with another key is offered as a
  // mnemonic.
  if (msg.message == WM_SYSKEYDOWN && msg.wParam != VK_MENU) return MnemonicOfForm(*form, msg);
  return false;
}

}  // namespace albrix

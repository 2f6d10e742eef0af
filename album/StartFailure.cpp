#include "StartFailure.h"

#include "AnsiText.h"
#include "AppTitle.h"

namespace albrix {

std::wstring NoMainWindowText(DWORD error) {
  std::wstring text = L"无法创建程序的主窗口，程序不能运行。";
  if (error == 0) return text;
  char* words = nullptr;
  DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, error, 0, reinterpret_cast<char*>(&words), 0, nullptr);
  std::string reason = n ? std::string(words, n) : std::string();
  LocalFree(words);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' ')) reason.pop_back();
  text += L"\n错误 " + std::to_wstring(error);
  if (!reason.empty()) text += L"：" + FromAnsi(reason);
  return text;
}

void ReportNoMainWindow(DWORD error) {
  const std::wstring text = NoMainWindowText(error);
  // A session without a usable display refuses the message box as well (0, or -1 under
  // Wine); a box that was shown was closed with its only button.
  if (MessageBoxA(nullptr, ToAnsi(text).c_str(), ToAnsi(GetAppTitle()).c_str(), MB_ICONERROR | MB_OK) == IDOK) return;
  const std::string line = ToAnsi(text) + "\r\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

}  // namespace albrix

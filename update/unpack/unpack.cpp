// The archive tool: extracts a ZIP archive into a folder (see UnpackCommand.h).
// Exit code 0 when every file is out, 1 for a command line it cannot understand, 2 when the
// archive cannot be unpacked.
#include "Unpack.h"

#include <windows.h>

#include <exception>
#include <string>

#include "AnsiText.h"
#include "UnpackCommand.h"
#include "UnpackError.h"

namespace {

// Callers read the output through a pipe in the system's ANSI code page.
void Print(DWORD stream, const std::wstring& text) {
  const std::string bytes = albrix::ToAnsi(text + L"\r\n");
  DWORD written = 0;
  WriteFile(GetStdHandle(stream), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

bool IsFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

int main() {
  albrix::UnpackCommand command;
  try {
    command = albrix::UnpackCommand::Parse(GetCommandLineW(), IsFile);
  } catch (const albrix::UnpackError& error) {
    Print(STD_ERROR_HANDLE, error.Message());
    return 1;
  }
  try {
    albrix::Unpack(command, [](const std::wstring& line) { Print(STD_OUTPUT_HANDLE, line); });
  } catch (const albrix::UnpackError& error) {
    Print(STD_ERROR_HANDLE, L"unpack: " + error.Message());
    return 2;
  } catch (const std::exception& error) {
    Print(STD_ERROR_HANDLE, L"unpack: " + albrix::FromAnsi(error.what()));
    return 2;
  }
  return 0;
}

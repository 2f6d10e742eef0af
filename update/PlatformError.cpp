/*
 * Builds platform errors that carry an error number and a wide description, with what() holding
 * the description's ANSI form; Of takes the description from the system's message table.
 */
#include "PlatformError.h"

#include "AnsiText.h"

namespace albrix {
namespace {

std::wstring SystemMessage(DWORD number) {
  char* text = nullptr;
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, number, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  // On failure FormatMessageA returns 0 and text stays null, so the message is empty.
  std::string message(text ? text : "", length);
  LocalFree(text);
  // System messages end with CR LF; trailing breaks and blanks are trimmed.
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ')) {
    message.pop_back();
  }
  // A number without system text still reads, e.g. "Error 1234".
  if (message.empty()) return L"Error " + std::to_wstring(number);
  return FromAnsi(message);
}

}  // namespace

PlatformError::PlatformError(DWORD number, std::wstring description)
    : std::runtime_error(ToAnsi(description)), number_(number), description_(std::move(description)) {}

PlatformError PlatformError::Of(DWORD number) { return PlatformError(number, SystemMessage(number)); }

}  // namespace albrix

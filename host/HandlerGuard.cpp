#include "HandlerGuard.h"

#include <windows.h>

#include <exception>
#include <new>
#include <stdexcept>
#include <string>

#include "AnsiText.h"
#include "ErrorText.h"
#include "MsgBox.h"
#include "VersionBlock.h"

namespace albrix {

namespace {

constexpr long kOutOfMemory = 7, kInternalError = 51;

// The text of the exception being handled: its own (system code page) text where it has
// one, else the runtime's standard text.
std::wstring FailureText() {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return StandardErrorText(kOutOfMemory);
  } catch (const std::length_error&) {
    return StandardErrorText(kOutOfMemory);
  } catch (const std::exception& error) {
    const std::wstring text = FromAnsi(error.what());
    return text.empty() ? StandardErrorText(kInternalError) : text;
  } catch (...) {
    return StandardErrorText(kInternalError);
  }
}

}  // namespace

void ReportHandlerFailure() noexcept {
  // When memory ran out even the box may fail: the failure then goes unreported.
  try {
    MsgBox(FailureText(), MB_OK | MB_ICONSTOP, VersionBlock::OfProgram().productName);
  } catch (...) {
  }
}

}  // namespace albrix
